/*
 * Runs a throwaway CUPS server for a test and talks to it in two ways: command line programs set
 * up queues, and IPP requests read back jobs and queue messages. The constructor only prepares the
 * directory, port and configuration; Start must succeed before queues are added or jobs queried.
 * The process id is the shared state: it is positive while a child has to be stopped and reaped,
 * and -1 otherwise. Waiting is done by polling at a short fixed interval against a steady clock.
 */
#include "support/private_cupsd.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kPassFilter = "/usr/lib/cups/filter/gziptoany";
constexpr int kStartTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 15000;
constexpr auto kPoll = std::chrono::milliseconds(20);

// A printer description whose one filter copies the raw document as it is.
constexpr const char* kPassThroughPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"PASS.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Pass)\"\n"
    "*ModelName: \"Pass-through\"\n*ShortNickName: \"Pass-through\"\n*NickName: \"Pass-through\"\n"
    "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
    "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
    "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter: \"\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter: \"612 792\"\n";

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using Clock = std::chrono::steady_clock;

bool Expired(Clock::time_point start, int timeout_ms) {
  return Clock::now() - start > std::chrono::milliseconds(timeout_ms);
}

// An IPP request to the server at 127.0.0.1:port; null when it failed.
ipp_t* Ask(int port, ipp_t* request) {
  http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) {
    // This function owns the request. cupsDoRequest frees it on the normal path, so the early
    // return has to free it here.
    ippDelete(request);
    return nullptr;
  }
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* response = cupsDoRequest(http, request, "/");
  httpClose(http);
  return response;
}

std::string Uri(int port, const std::string& resource) {
  return "ipp://localhost:" + std::to_string(port) + resource;
}

}  // namespace

bool PrivateCupsd::Installed() {
  // The filter is checked as well, because file queues cannot deliver a document without it.
  return access(kCupsd, X_OK) == 0 && access(kLpadmin, X_OK) == 0 && access(kPassFilter, X_OK) == 0;
}

PrivateCupsd::PrivateCupsd() {
  // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a string
  // literal.
  char pattern[] = "/tmp/tesout-cupsd-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  // The server's filters run as its unprivileged user and must reach the spool.
  chmod(dir_.c_str(), 0755);
  for (const char* sub : {"spool", "tmp", "log", "cache", "state", "out"}) mkdir((dir_ + "/" + sub).c_str(), 0755);
  // The number is written into the configuration, so a server started again listens on the same
  // port and server() stays valid.
  port_ = UnusedLoopbackPort();
  WriteConfiguration();
}

PrivateCupsd::~PrivateCupsd() {
  // The server must be gone before its directory is removed, or it could still be writing there.
  // The error_code form keeps a failed removal from throwing out of the destructor.
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Needs dir_ and port_ to be set. The open policy and the "none" private values let a request from
// any user read job attributes such as job-name. JobRetryInterval 1 retries a failed job after a
// second, and MaxLogSize 0 turns log rotation off, so Log() reads the whole log from one file.
void PrivateCupsd::WriteConfiguration() {
  WriteText(dir_ + "/cupsd.conf",
            "Listen 127.0.0.1:" + std::to_string(port_) +
                "\nLogLevel debug\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                "DefaultAuthType None\nJobRetryInterval 1\nMaxLogSize 0\n"
                "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"
                "DefaultPolicy default\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
  // FileDevice Yes is what lets a queue have a file: device; without it AddFileQueue would be
  // refused.
  WriteText(dir_ + "/cups-files.conf", "ServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
                                           "/tmp\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ +
                                           "/state\nErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
                                           "/log/access_log\nPageLog " + dir_ +
                                           "/log/page_log\nFileDevice Yes\nSystemGroup root\n");
  WriteText(dir_ + "/pass.ppd", kPassThroughPpd);
}

std::string PrivateCupsd::server() const { return "127.0.0.1:" + std::to_string(port_); }

std::string PrivateCupsd::DeviceFile(const std::string& queue) const { return dir_ + "/out/" + queue + ".bin"; }

std::string PrivateCupsd::Log() const { return ReadText(dir_ + "/log/error_log"); }

// Probes with a real connection that is closed at once; connect succeeds only when something
// listens on the port.
bool PrivateCupsd::Accepting() const {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

bool PrivateCupsd::Start(std::string* error) {
  if (running()) return true;
  std::string conf = dir_ + "/cupsd.conf";
  std::string files = dir_ + "/cups-files.conf";
  std::string out = dir_ + "/log/cupsd.out";
  pid_t pid = fork();
  if (pid < 0) {
    *error = "fork failed";
    return false;
  }
  if (pid == 0) {
    // The setting survives the exec. Linux ties it to the thread that forked, so call Start from a
    // thread that lives as long as the server is needed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      // Output printed before the error log is opened, such as a complaint about the
      // configuration, lands in this file and becomes part of *error.
      dup2(fd, 1);
      dup2(fd, 2);
    }
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    // -f keeps cupsd in the foreground, so pid_ is the server itself and can be signalled and
    // waited for.
    execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stdio buffers copied from the test program. The parent
    // sees the child end and reports a failed start.
    _exit(127);
  }
  pid_ = pid;
  Clock::time_point start = Clock::now();
  while (!Accepting()) {
    int status = 0;
    // Looking for an ended child on each turn reports a bad configuration at once instead of after
    // the full 30 s.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped, so its id must not be signalled any more: the system may give
      // it to another process.
      pid_ = -1;
      *error = "cupsd ended at start: " + ReadText(out) + Log();
      return false;
    }
    if (Expired(start, kStartTimeoutMs)) {
      // Stopping first lets the server finish its log before the log is read into *error.
      Stop();
      *error = "cupsd did not accept connections: " + ReadText(out) + Log();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

void PrivateCupsd::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  Clock::time_point start = Clock::now();
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop goes on until it is
  // reaped or the time is up.
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (Expired(start, kStopTimeoutMs)) {
      kill(pid_, SIGKILL);
      // A blocking wait will do here, since SIGKILL cannot be caught or ignored.
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  pid_ = -1;
}

int PrivateCupsd::Command(const std::vector<std::string>& argv, std::string* output) const {
  std::vector<std::string> args = {argv.at(0), "-h", server()};
  args.insert(args.end(), argv.begin() + 1, argv.end());
  int pipe_fds[2];
  // Both pipe ends close at the exec, while the copies dup2 makes on 1 and 2 stay open. The pipe
  // therefore reaches its end once the program and its children have closed their output.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }
  // The parent's write end has to be closed before reading, or read would never report the end.
  close(pipe_fds[1]);
  // Output is read to its end before the wait; a program that fills the pipe would otherwise block
  // while the parent waits for it.
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  // A failed fork is handled only here, after both pipe ends are closed. With no child holding the
  // write end, the read loop above ends at once.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  if (output != nullptr) *output = text;
  // A program killed by a signal gives -1; one that could not be executed gives 127.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PrivateCupsd::AddFileQueue(const std::string& queue, std::string* error) {
  int status = Command({"lpadmin", "-p", queue, "-v", "file://" + DeviceFile(queue), "-P", dir_ + "/pass.ppd", "-E"},
                       error);
  return status == 0;
}

bool PrivateCupsd::AddForwardQueue(const std::string& queue, const std::string& device_uri, std::string* error) {
  return Command({"lpadmin", "-p", queue, "-v", device_uri, "-o", "printer-error-policy=retry-job", "-E"}, error) == 0;
}

namespace {

// The job's attributes `name`; null when they cannot be read.
ipp_t* JobAttributes(int port, int job_id, const char* name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
               Uri(port, "/jobs/" + std::to_string(job_id)).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
  return Ask(port, request);
}

}  // namespace

int PrivateCupsd::JobState(int job_id) const {
  ipp_t* response = JobAttributes(port_, job_id, "job-state");
  ipp_attribute_t* state = response != nullptr ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
  int result = state != nullptr ? ippGetInteger(state, 0) : 0;
  // ippDelete accepts null, so a failed request needs no branch of its own.
  ippDelete(response);
  return result;
}

std::string PrivateCupsd::JobName(int job_id) const {
  ipp_t* response = JobAttributes(port_, job_id, "job-name");
  ipp_attribute_t* name = response != nullptr ? ippFindAttribute(response, "job-name", IPP_TAG_NAME) : nullptr;
  const char* text = name != nullptr ? ippGetString(name, 0, nullptr) : nullptr;
  // The text belongs to the response, so it is copied before the response is deleted.
  std::string result = text != nullptr ? text : "";
  ippDelete(response);
  return result;
}

int PrivateCupsd::WaitForJobEnd(int job_id, int timeout_ms) const {
  Clock::time_point start = Clock::now();
  int state = JobState(job_id);
  // The end states are 7, 8 and 9, all at or above IPP_JSTATE_CANCELED. An unreadable state is 0
  // and keeps the loop polling. After a timeout the result is below 7, so callers have to check
  // it.
  while (state < IPP_JSTATE_CANCELED && !Expired(start, timeout_ms)) {
    std::this_thread::sleep_for(kPoll);
    state = JobState(job_id);
  }
  return state;
}

bool PrivateCupsd::WaitForProcessingWithMessage(int job_id, const std::string& queue, int timeout_ms) const {
  Clock::time_point start = Clock::now();
  while (!Expired(start, timeout_ms)) {
    // The queue is asked for its message only while this job is processing, so a message left
    // while the job was pending does not count.
    if (JobState(job_id) == IPP_JSTATE_PROCESSING) {
      ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   Uri(port_, "/printers/" + queue).c_str());
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "printer-state-message");
      ipp_t* response = Ask(port_, request);
      ipp_attribute_t* message =
          response != nullptr ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
      const char* text = message != nullptr ? ippGetString(message, 0, nullptr) : nullptr;
      // An empty message counts as none, and polling goes on.
      bool has_message = text != nullptr && text[0] != '\0';
      ippDelete(response);
      if (has_message) return true;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

int PrivateCupsd::LastJobId() const {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri(port_, "/").c_str());
  // "all" includes finished jobs; by default the server lists only those not completed.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
  ipp_t* response = Ask(port_, request);
  int last = 0;
  if (response != nullptr) {
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
      const char* name = ippGetName(a);
      // Keeps the maximum, so the order of the answer does not matter: ids 3, 7, 5 give 7. Without
      // a response the result stays 0.
      if (name != nullptr && std::strcmp(name, "job-id") == 0 && ippGetInteger(a, 0) > last) last = ippGetInteger(a, 0);
    }
  }
  ippDelete(response);
  return last;
}

CupsServerScope::CupsServerScope(const std::string& server) {
  // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
  // tells an unset variable from an empty one, so the destructor can restore either.
  const char* old = std::getenv("CUPS_SERVER");
  had_ = old != nullptr;
  if (had_) old_ = old;
  setenv("CUPS_SERVER", server.c_str(), 1);
}

CupsServerScope::~CupsServerScope() {
  if (had_) {
    setenv("CUPS_SERVER", old_.c_str(), 1);
  } else {
    unsetenv("CUPS_SERVER");
  }
}

int UnusedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the kernel choose a free port at bind, and getsockname then reads the choice. The
  // socket never listens and is closed before returning, so the caller's server can bind the port.
  // A failure gives 0.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}
