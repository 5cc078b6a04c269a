#include "transport/spool_channel.h"

#include <cstring>

#include "host/host.h"
#include "transport/abort_flag.h"
#include "transport/channel_messages.h"
#include "tesout/output.h"
#include "transport/cut_file_dialog.h"
#include "transport/output_channel.h"
#include "transport/port_settings.h"
#include "transport/serial_config.h"
#include "transport/spool_file.h"
#include "transport/spool_header.h"
#include "transport/spooler_finder.h"

namespace transport {
namespace {

constexpr const char* kSpoolingCaption = "(*v*)Spooling";

// A fixed-size field of the job record takes the text's first size bytes.
void CopyField(char* field, std::size_t size, const std::string& text) {
  // Zeros pad a shorter text; a text of size bytes or more fills the field without a terminator.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

bool FillPortText(HWND owner, OutputJobRecord& job, int port_index) {
  if (port_index == kPortFile) {
    char path[TES_MAX_PATH] = "";
    if (RunCutFileNameDialog(owner, path, sizeof path) == 0) return false;
    CopyField(job.port_text, sizeof job.port_text, path);
    return true;
  }
  CopyField(job.port_text, sizeof job.port_text, ConfigureCommPort(port_index, kSettingsTextOnly));
  return true;
}

}  // namespace

int OpenSpoolDestination(HWND owner, OutputJobRecord& job) {
  OutputChannel& channel = Channel();
  if (channel.spool_mode == 1) {
    Spool().spooler = FindSpooler(SpoolerProgramDirectory());
    if (Spool().spooler == 0) {
      channel.spool_mode = 0;
      ShowChannelBox(owner, "(*v*)Unable to load spooler.exe", kSpoolingCaption, kBoxOk | kBoxIconStop);
      return 0;
    }
  } else {
    host::GetStringDeviceNull("Port Setup", "RemoteSpool", job.spool_directory, sizeof job.spool_directory);
  }
  if (!FillPortText(owner, job, channel.port_index)) {
    channel.spool_mode = 0;
    return 0;
  }
  char name[kOutputJobPlotterNameSize + 1] = "";
  host::GetStringDeviceNull("Setup", "plottername", name, sizeof name);
  CopyField(job.plotter_name, sizeof job.plotter_name, name);
  host::Disable_Windows(1);
  job.spool_record_mode = kSpoolRecordModeEscaped;
  OpenSpoolFile(job);
  const int comm_function = LoadedPortSettings().comm_function;
  if (comm_function != 0) ControlChar('C', comm_function);
  return 1;
}

namespace {

void ReportSpoolWriteError() {
  SetAbort(1);
  ShowChannelBox(Channel().owner, "(*v*)Error writing to spool file. Disk may be full.", kSpoolingCaption,
                 kBoxOk | kBoxIconStop);
}

}  // namespace

std::size_t SendToSpool(const char* data, std::size_t count) {
  std::size_t written = WriteSpoolData(data, count);
  // Escaped carets can make written larger than count, and WriteSpool returns its full count even
  // when the disk took less, so write_failed is tested too.
  if (written < count || Spool().write_failed) ReportSpoolWriteError();
  return written;
}

void CloseSpoolDestination() {
  // A write error already shown has aborted the job; the last write's is shown here.
  const bool reported = Spool().write_failed;
  // CloseSpoolFile also gives 0 for an earlier failed write; reported, read before the final flush
  // can set write_failed, keeps that from being shown twice.
  if (CloseSpoolFile() == 0 && !reported) ReportSpoolWriteError();
}

}  // namespace transport
