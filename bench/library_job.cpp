#include "bench/library_job.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "tesout/job.h"
#include "tesout/job_record.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"
#include "transport/recording_file.h"

namespace {

// The send callback's block: a 16-bit little-endian count, then the bytes.
void TES_API ReceiveBlock(const void* block, intptr_t file) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  // The low byte comes first: bytes 16 and 1 mean 16 + 256 = 272 bytes of data after the count.
  std::size_t count = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
  reinterpret_cast<BufferedFile*>(file)->Append(reinterpret_cast<const char*>(bytes + 2), count);
}

}  // namespace

// The device is kept by reference, so it must outlive the job.
LibraryJob::LibraryJob(const BenchDevice& device, std::string base_dir, std::string file_name, JobOutput output)
    : device_(device), base_dir_(std::move(base_dir)), file_name_(std::move(file_name)), output_(output) {}

// Covers a Start that failed after the host was opened, as well as a job that nobody finished.
LibraryJob::~LibraryJob() {
  if (host_open_) Finish();
}

std::string LibraryJob::OutputPath() const {
  // The name for the plain file must agree with the path, file name and extension that Start puts
  // in the device ini.
  return base_dir_ + "/" +
         (output_ == JobOutput::kRecording ? std::string(transport::kRecordingFileName) : file_name_ + ".out");
}

bool LibraryJob::Start() {
  if (!WriteFileBytes(base_dir_ + "/tesmira5.ini", ApplicationIniText(1)) ||
      !WriteFileBytes(base_dir_ + "/device0.ini", DeviceIniText(device_, base_dir_, file_name_, "out"))) {
    error_ = "cannot write the base directory " + base_dir_;
    return false;
  }
  if (TesHostOpen(base_dir_.c_str()) != 1) {
    error_ = "TesHostOpen failed on " + base_dir_;
    return false;
  }
  // Set at once, so that a failure in a later step still leads to the host being closed.
  host_open_ = true;
  SetAbort(0);
  if (DEV_Load() == 0) {
    error_ = "DEV_Load failed";
    return false;
  }
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  job.tool_column_selector = 0;
  SetRecordingMode(output_ == JobOutput::kRecording);
  if (output_ == JobOutput::kCallback) {
    if (!callback_file_.Open(OutputPath())) {
      error_ = "cannot create " + OutputPath();
      return false;
    }
    TsSetPort(ReceiveBlock, reinterpret_cast<intptr_t>(&callback_file_));
  }
  OutputJobRecord out{};
  // The record starts zeroed and the copy stops one byte short, so a long name is cut but stays
  // terminated.
  std::strncpy(out.document_path, file_name_.c_str(), sizeof out.document_path - 1);
  out.copies = 1;
  if (StartPrinter(nullptr, 0, &out) != 1) {
    error_ = "StartPrinter failed";
    return false;
  }
  SetPlotResol(job.pen.resolution, 0, 0, 0);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  DEV_Initial(job);
  job_open_ = true;
  return true;
}

void LibraryJob::Play(const Primitive& p) {
  double x = p.x, y = p.y;
  if (p.move) {
    DEV_PlotMoveTo(&x, &y);
  } else {
    DEV_PlotLineTo(&x, &y);
  }
}

bool LibraryJob::Finish() {
  bool ok = true;
  if (job_open_) {
    DEV_EndJob(0);
    ok = EndPrinter(nullptr) == 0;
    job_open_ = false;
  }
  if (output_ == JobOutput::kCallback) {
    // The callback is removed after the job has ended and before its file closes, so no block
    // arrives at a closed file.
    TsSetPort(nullptr, 0);
    // Close stands first so that it runs even when ok is already false.
    ok = callback_file_.Close() && ok;
  }
  if (host_open_) {
    SetRecordingMode(false);
    DEV_Unload();
    TesHostClose();
    host_open_ = false;
  }
  if (GetAbortFlag() != 0) ok = false;
  return ok;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

long long FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool WriteFileBytes(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing first lets an error in the buffered data show in the result.
  return static_cast<bool>(out.flush());
}
