#include "apps/tesout/spool_command.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "pipeline/abort_signals.h"
#include "platform/ui/terminal_text.h"
#include "tesout/spool.h"

namespace {

constexpr auto kWaitLook = std::chrono::milliseconds(50);
// How long a job in the local spool directory may wait with no spooler alive.
constexpr auto kNoSpoolerGrace = std::chrono::seconds(10);

// One job as the exports report it, with its texts kept.
struct Job {
  std::string name, dir, state, reason, port, plotter, document;
  int64_t bytes = 0, sent_bytes = 0, changed_ns = 0;
};

int TakeJob(const TesSpoolJobInfo* info, void* context) {
  static_cast<std::vector<Job>*>(context)->push_back(Job{info->name, info->dir, info->state, info->reason, info->port,
                                                         info->plotter, info->document, info->bytes, info->sent_bytes,
                                                         info->changed_ns});
  return 1;
}

std::string Text(int (*get)(char*, int)) {
  std::vector<char> text(static_cast<std::size_t>(get(nullptr, 0)) + 1);
  get(text.data(), static_cast<int>(text.size()));
  return text.data();
}

// The local spool directory of the open base directory.
std::string LocalSpoolDirectory() { return Text(TesSpoolDirectory); }

// The local spool directory, then each device's remote one (spool mode 2
// and above with a "RemoteSpool"), each once.
bool SpoolDirectories(const std::string& base_dir, std::vector<std::string>* dirs, std::string* error) {
  *error = substitute::OpenBaseDirectory(base_dir.c_str());
  if (!error->empty()) return false;
  dirs->assign(1, LocalSpoolDirectory());
  const TesHostServices host = substitute::InstalledTable();
  for (int n = 0; n < substitute::InstalledDeviceCount(); ++n) {
    if (!substitute::SelectDevice(n) || !substitute::SelectedDeviceIniUsable()) continue;
    char remote[260] = "";
    if (host.GetIntDevice("Port Setup", "Spool", 0) < 2) continue;
    host.GetStringDeviceNull("Port Setup", "RemoteSpool", remote, sizeof remote);
    if (remote[0] != '\0' && std::find(dirs->begin(), dirs->end(), remote) == dirs->end()) dirs->push_back(remote);
  }
  substitute::TakeNotices();
  TesHostClose();
  return true;
}

std::vector<Job> JobsOf(const std::string& dir, const char* name) {
  std::vector<Job> jobs;
  TesSpoolJobs(dir.c_str(), name, TakeJob, &jobs);
  return jobs;
}

std::string Escaped(const std::string& text) { return ui::EscapeForTerminal(text); }

std::string Bytes(const Job& job) {
  if (job.state == "sent" || job.state == "sending" || job.sent_bytes > 0) {
    return std::to_string(job.sent_bytes) + (job.bytes > 0 ? "/" + std::to_string(job.bytes) : "") + " bytes";
  }
  return job.bytes > 0 ? std::to_string(job.bytes) + " bytes" : "";
}

std::string When(int64_t ns) {
  std::time_t seconds = static_cast<std::time_t>(ns / 1000000000);
  std::tm local{};
  char text[32] = "";
  if (ns > 0 && localtime_r(&seconds, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

void PrintLine(const Job& job, std::FILE* out) {
  std::string line = job.name + "  " + job.state + std::string(8 - std::min<std::size_t>(job.state.size(), 7), ' ') +
                     Escaped(job.port.empty() ? "-" : job.port) + "  " + Bytes(job) + "  " + Escaped(job.document);
  if (!job.reason.empty()) line += "  (" + Escaped(job.reason) + ")";
  std::fprintf(out, "%s\n", line.c_str());
}

void PrintDetails(const Job& job, std::FILE* out) {
  auto field = [out](const char* key, const std::string& value) {
    if (!value.empty()) std::fprintf(out, "%-9s %s\n", key, Escaped(value).c_str());
  };
  field("job", job.name);
  field("folder", job.dir);
  field("state", job.state);
  field("reason", job.reason);
  field("port", job.port);
  field("plotter", job.plotter);
  field("document", job.document);
  field("bytes", Bytes(job));
  field("changed", When(job.changed_ns));
}

int List(const std::vector<std::string>& dirs, std::FILE* out) {
  int shown = 0;
  for (const std::string& dir : dirs) {
    std::vector<Job> jobs = JobsOf(dir, nullptr);
    if (jobs.empty()) continue;
    if (dirs.size() > 1) std::fprintf(out, "%s:\n", Escaped(dir).c_str());
    for (const Job& job : jobs) PrintLine(job, out);
    shown += static_cast<int>(jobs.size());
  }
  if (shown == 0) std::fprintf(out, "no spooled jobs\n");
  return 0;
}

// The job of that name in the first directory that holds it.
bool FindJob(const std::vector<std::string>& dirs, const std::string& name, Job* job, std::string* error) {
  for (const std::string& dir : dirs) {
    std::vector<Job> jobs = JobsOf(dir, name.c_str());
    if (!jobs.empty()) {
      *job = jobs.front();
      return true;
    }
  }
  *error = "no spooled job " + name + " (tesout spool list shows them)";
  return false;
}

int Act(const std::string& action, const Job& job, std::string* error) {
  char why[512] = "";
  if (action == "retry") {
    if (TesSpoolRetry(job.dir.c_str(), job.name.c_str(), why, sizeof why) == 0) {
      *error = why;
      return 1;
    }
    std::fprintf(stderr, "tesout: %s: waiting to be sent again\n", job.name.c_str());
    return 0;
  }
  static const char* const kDone[] = {"", "cancelled", "cancelled: the spooler stops sending it", "removed"};
  int done = TesSpoolCancel(job.dir.c_str(), job.name.c_str(), why, sizeof why);
  if (done <= 0 || done > 3) {
    *error = why;
    return 1;
  }
  std::fprintf(stderr, "tesout: %s: %s\n", job.name.c_str(), kDone[done]);
  return 0;
}

}  // namespace

int RunSpoolCommand(const std::vector<std::string>& operands, const std::string& base_dir, const std::string& spool_dir,
                    std::FILE* out, std::string* error) {
  const std::string action = operands.empty() ? "" : operands[0];
  const bool named = action == "show" || action == "retry" || action == "cancel";
  if (action != "list" && !named) {
    *error = action.empty() ? "spool needs list, show, retry or cancel" : "unknown spool action " + action;
    return 2;
  }
  if (operands.size() != (named ? 2u : 1u)) {
    *error = named ? "spool " + action + " needs one job name (SPLxxxx.TMP)" : "spool list takes no job name";
    return 2;
  }
  std::vector<std::string> dirs;
  if (!spool_dir.empty()) {
    dirs.push_back(spool_dir);
  } else if (!SpoolDirectories(base_dir, &dirs, error)) {
    return 1;
  }
  if (action == "list") return List(dirs, out);
  Job job;
  if (!FindJob(dirs, operands[1], &job, error)) return 1;
  if (action == "show") {
    PrintDetails(job, out);
    return 0;
  }
  return Act(action, job, error);
}

std::string LastSpooledJobName() {
  const std::string path = Text(TesSpoolLastFile);
  return path.substr(path.rfind('/') + 1);
}

int WaitForSpooledJob(const std::string& base_dir, std::string* error) {
  const std::string path = Text(TesSpoolLastFile);
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) {
    *error = "the job was not spooled: nothing to wait for";
    return 1;
  }
  const std::string dir = path.substr(0, slash), name = path.substr(slash + 1);
  std::vector<std::string> dirs;
  if (!SpoolDirectories(base_dir, &dirs, error)) return 1;
  const bool local = dir == dirs.front();
  using Clock = std::chrono::steady_clock;
  Clock::time_point spooler_seen = Clock::now();
  for (;;) {
    std::vector<Job> jobs = JobsOf(dir, name.c_str());
    if (jobs.empty()) {
      *error = name + ": the job is gone from " + dir;
      return 1;
    }
    const Job& job = jobs.front();
    if (job.state == "sent") {
      std::fprintf(stderr, "tesout: %s: sent (%lld bytes)\n", name.c_str(), static_cast<long long>(job.sent_bytes));
      return 0;
    }
    if (job.state == "failed") {
      *error = name + ": failed: " + job.reason;
      return 1;
    }
    if (AbortSignal() != 0) {
      *error = std::string("stopped waiting (") + AbortSignalName(AbortSignal()) + "): " + name + " stays spooled";
      return 1;
    }
    // The spooler of a remote spool directory runs elsewhere; the local one here.
    if (!local || job.state == "sending" || TesSpoolerPid(base_dir.c_str()) != 0) spooler_seen = Clock::now();
    if (Clock::now() - spooler_seen > kNoSpoolerGrace) {
      *error = name + ": no spooler runs for " + base_dir + "; the job waits in " + dir;
      return 1;
    }
    std::this_thread::sleep_for(kWaitLook);
  }
}
