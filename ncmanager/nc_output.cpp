#include "ncmanager/nc_output.h"

#include <cerrno>
#include <cstring>

#include "tesout/job.h"
#include "host/host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/resume_plan.h"
#include "ncmanager/store_operations.h"
#include "platform/files/file_io.h"
#include "platform/ui/message_box.h"
#include "platform/ui/save_as.h"
#include "transport/plot_head_data.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

bool WriteAllTo(int fd, const std::string& s) { return files::WriteAll(fd, s.data(), s.size()); }

void WritingError() {
  char text[64], caption[64];
  host::TString("(*v*)Writing Error", text, sizeof text);
  host::TString("(*v*)Output File", caption, sizeof caption);
  ui::MessageBox(host::GetWindowHandle(1), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// Output from a line that cannot resume the job there: one box saying why.
void ResumeRefused(const std::string& reason) {
  char caption[64];
  host::TString("(*v*)Send From Line", caption, sizeof caption);
  ui::MessageBox(host::GetWindowHandle(1), reason.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool EmitCommands(long start, const std::function<void(const std::string&)>& emit,
                  const std::function<bool()>& stop, std::string* error) {
  NcManager* m = OpenManager();
  std::string reason;
  ResumePlan plan;
  bool ok = m != nullptr && (start <= 0 || PlanResume(static_cast<std::size_t>(start), &plan, &reason));
  if (!ok) {
    if (error != nullptr) *error = m == nullptr ? "no recording is open" : reason;
    return false;
  }
  for (const std::string& text : plan.preamble) emit(text);
  int n = CountNumbered(plan.first) + 1;
  ok = m->store.ForEach(plan.first, m->store.Count(), [&](std::size_t, const NcCommandRecord& r) {
    if (stop && stop()) return false;
    bool numbered = false;
    emit(ListLineText(r, n, &numbered));
    if (numbered) ++n;
    return true;
  });
  if (!ok && error != nullptr) *error = "the recording cannot be read";
  return ok;
}

bool CheckResume(long start, std::string* error) {
  ResumePlan plan;
  return start <= 0 || PlanResume(static_cast<std::size_t>(start), &plan, error);
}

bool WriteCommandsFile(const std::string& path, long start, std::string* error) {
  std::string reason;
  if (!CheckResume(start, &reason)) {
    if (error) *error = reason;
    return false;
  }
  // A link to a file stays and the file it names is replaced, as for the
  // other outputs.
  files::Replacement file;
  std::string reason_of_file;
  if (!file.Create(path, "tesout-", files::LinkRule::kReplaceTarget, &reason_of_file)) {
    if (error) *error = reason_of_file;
    return false;
  }
  std::string block;
  bool written = true;
  bool ok = EmitCommands(
      start,
      [&](const std::string& line) {
        block += line;
        if (block.size() >= (1 << 16)) {
          written = WriteAllTo(file.fd(), block);
          block.clear();
        }
      },
      [&] { return !written; });
  if (ok && written && WriteAllTo(file.fd(), block)) return file.Commit(error != nullptr ? error : &reason_of_file);
  if (error) *error = path + ": " + std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool SaveCommandsToFile(long start) {
  static const char kFilter[] = "NC Files (*.nc)\0*.nc\0All Files (*.*)\0*.*\0\0";
  char file[4096] = "";
  ui::SaveFileRequest request;
  request.owner = host::GetWindowHandle(1);
  request.filter = kFilter;
  request.filter_index = 1;
  request.file = file;
  request.file_size = sizeof file;
  if (!ui::GetSaveFileName(&request)) return false;
  std::string path = file;
  std::size_t slash = path.rfind('/');
  bool has_dot = path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
  if (request.filter_index <= 1 && !has_dot) path += ".nc";
  std::string reason;
  if (!CheckResume(start, &reason)) {
    ResumeRefused(reason);
    return false;
  }
  if (!WriteCommandsFile(path, start, nullptr)) {
    WritingError();
    return false;
  }
  return true;
}

int SendCommandsToMachine(long start, const std::function<void()>& opened) {
  NcManager* m = OpenManager();
  if (m == nullptr) return -1;
  std::string reason;
  if (!CheckResume(start, &reason)) {
    ResumeRefused(reason);
    return -2;
  }
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  OutputJobRecord job{};
  if (head.spool_mode != 0) job.copies = m->cut.copies;
  HWND window = host::GetWindowHandle(2);
  if (StartPrinter(window, 0, &job) == 0) return -1;
  if (opened) opened();
  EmitCommands(
      start, [](const std::string& line) { sendstr(line.c_str()); }, [] { return GetAbortFlag() != 0; });
  return EndPrinter(window);
}
