// Raw jobs on CUPS queues (platform/print/print_queue.h).
//
// A job is Create-Job, then one Send-Document streamed with
// cupsStartDocument / cupsWriteRequestData / cupsFinishDocument on a
// connection of its own: the bytes go out as the channel sends them, with
// no file of the whole job in between, and the job id is known from the
// start, so an aborted job can be cancelled at the server. The queue is
// asked for its state first on the same connection, which tells a server
// that is not running, a queue that does not exist, one that refuses jobs
// and one that is stopped apart.
//
// libcups is opened when the first job or question needs it, so that no
// other command loads it and the dozens of libraries it brings.
#if defined(TES_HAVE_CUPS)

#include <cups/cups.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/dynlib/system_library.h"
#include "platform/print/print_queue.h"
#include "platform/print/sigpipe_guard.h"

namespace print {
namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr const char* kCupsLibrary = "libcups.so.2";

// The calls of libcups used here, typed from its header.
#define TES_CUPS_CALLS(X) \
  X(cupsCancelJob2) \
  X(cupsCreateJob) \
  X(cupsDoRequest) \
  X(cupsEncryption) \
  X(cupsFinishDocument) \
  X(cupsLastError) \
  X(cupsLastErrorString) \
  X(cupsServer) \
  X(cupsSetServer) \
  X(cupsStartDocument) \
  X(cupsUser) \
  X(cupsWriteRequestData) \
  X(httpAssembleURIf) \
  X(httpClose) \
  X(httpConnect2) \
  X(httpSetTimeout) \
  X(httpStatus) \
  X(ippAddString) \
  X(ippAddStrings) \
  X(ippDelete) \
  X(ippFindAttribute) \
  X(ippFirstAttribute) \
  X(ippGetBoolean) \
  X(ippGetInteger) \
  X(ippGetName) \
  X(ippNewRequest) \
  X(ippNextAttribute) \
  X(ippPort)

struct CupsCalls {
#define TES_CUPS_SLOT(name) decltype(&::name) name = nullptr;
  TES_CUPS_CALLS(TES_CUPS_SLOT)
#undef TES_CUPS_SLOT
};

dynlib::SystemLibrary g_cups_library;
CupsCalls g_cups;
bool g_cups_bound = false;

// Opens libcups and binds its calls (once); false with *why when it cannot
// be loaded or lacks one of them.
bool LoadCups(std::string* why) {
  if (!g_cups_library.Open(kCupsLibrary, why)) return false;
  if (!g_cups_bound) {
#define TES_CUPS_BIND(name) g_cups_library.Bind(&g_cups.name, #name);
    TES_CUPS_CALLS(TES_CUPS_BIND)
#undef TES_CUPS_BIND
    g_cups_bound = true;
  }
  if (g_cups_library.missing().empty()) return true;
  *why = std::string(kCupsLibrary) + " lacks " + g_cups_library.missing();
  return false;
}

// The bound calls; used only after LoadCups succeeded.
const CupsCalls& cups = g_cups;

struct Server {
  std::string host;  // host name, address or domain socket path
  int port = 0;
  std::string label;  // as shown in messages
};

// The server libcups names now: CUPS_SERVER and client.conf are read anew,
// so a change between jobs is seen.
Server CurrentServer() {
  cups.cupsSetServer(nullptr);
  Server server;
  server.host = cups.cupsServer();
  server.port = cups.ippPort();
  server.label = !server.host.empty() && server.host[0] == '/' ? server.host
                                                                 : server.host + ":" + std::to_string(server.port);
  return server;
}

// The wait of the request under way: libcups asks KeepWaiting after every
// second without an answer.
struct Wait {
  std::chrono::steady_clock::time_point since;
  bool timed_out = false;
  bool given_up = false;
};
Wait g_wait;
bool (*g_stop)() = nullptr;

void BeginWait() { g_wait = Wait{std::chrono::steady_clock::now()}; }

int KeepWaiting(http_t*, void*) {
  if (g_stop != nullptr && g_stop()) {
    g_wait.given_up = true;
    return 0;
  }
  if (std::chrono::steady_clock::now() - g_wait.since >= std::chrono::milliseconds(kServerAnswerTimeoutMs)) {
    g_wait.timed_out = true;
    return 0;
  }
  return 1;
}

http_t* Connect(const Server& server) {
  http_t* http = cups.httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                                   kConnectTimeoutMs, nullptr);
  if (http != nullptr) cups.httpSetTimeout(http, 1.0, KeepWaiting, nullptr);
  return http;
}

Status Failure(Problem problem, const Server& server, int code, const std::string& message) {
  // A request that failed because its wait ended says so.
  if (problem != Problem::kNone && g_wait.given_up) problem = Problem::kGivenUp;
  if (problem != Problem::kNone && g_wait.timed_out) problem = Problem::kNoAnswer;
  Status status;
  status.problem = problem;
  status.code = code;
  status.server = server.label;
  status.message = message;
  return status;
}

Status LastIppFailure(Problem problem, const Server& server) {
  return Failure(problem, server, static_cast<int>(cups.cupsLastError()), cups.cupsLastErrorString());
}

Status Success(const Server& server) {
  Status status;
  status.server = server.label;
  return status;
}

bool IppSucceeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

std::string QueueUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                        "/printers/%s", queue.c_str());
  return uri;
}

// Asks the queue whether it exists, accepts jobs and is not stopped.
Status CheckQueue(http_t* http, const Server& server, const std::string& queue) {
  static const char* const kAttributes[] = {"printer-state", "printer-is-accepting-jobs"};
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
  BeginWait();
  ipp_t* response = cups.cupsDoRequest(http, request, "/");
  ipp_status_t result = cups.cupsLastError();
  if (response == nullptr || !IppSucceeded(result)) {
    cups.ippDelete(response);
    return LastIppFailure(result == IPP_STATUS_ERROR_NOT_FOUND ? Problem::kNoSuchQueue : Problem::kRequestFailed,
                          server);
  }
  ipp_attribute_t* state = cups.ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting = cups.ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  bool stopped = state != nullptr && cups.ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  bool refusing = accepting != nullptr && !cups.ippGetBoolean(accepting, 0);
  cups.ippDelete(response);
  if (refusing) return Failure(Problem::kNotAccepting, server, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "");
  if (stopped) return Failure(Problem::kQueueStopped, server, 0, "");
  return Success(server);
}

class CupsRawJob final : public RawJob {
 public:
  CupsRawJob(http_t* http, Server server, std::string queue, int id)
      : http_(http), server_(std::move(server)), queue_(std::move(queue)), id_(id) {}
  ~CupsRawJob() override { CloseConnection(); }

  Status Write(const void* bytes, std::size_t count) override {
    if (http_ == nullptr) return Failure(Problem::kRequestFailed, server_, 0, "the job's connection is closed");
    SigpipeGuard guard;
    BeginWait();
    http_status_t result = cups.cupsWriteRequestData(http_, static_cast<const char*>(bytes), count);
    if (result == HTTP_STATUS_CONTINUE) return Success(server_);
    return Failure(Problem::kRequestFailed, server_, static_cast<int>(result), cups.httpStatus(result));
  }

  Status Finish() override {
    if (http_ == nullptr) return Failure(Problem::kRequestFailed, server_, 0, "the job's connection is closed");
    SigpipeGuard guard;
    BeginWait();
    ipp_status_t result = cups.cupsFinishDocument(http_, queue_.c_str());
    Status status = IppSucceeded(result) ? Success(server_) : LastIppFailure(Problem::kRequestFailed, server_);
    CloseConnection();
    return status;
  }

  // The document's connection is dropped unfinished first, so that the
  // server discards what it received; the cancel goes on a new connection.
  Status Cancel() override {
    CloseConnection();
    http_t* http = Connect(server_);
    if (http == nullptr) return Failure(Problem::kServerNotRunning, server_, 0, std::strerror(errno));
    BeginWait();
    ipp_status_t result = cups.cupsCancelJob2(http, queue_.c_str(), id_, 0);
    Status status = IppSucceeded(result) ? Success(server_) : LastIppFailure(Problem::kRequestFailed, server_);
    cups.httpClose(http);
    return status;
  }

  int id() const override { return id_; }

 private:
  void CloseConnection() {
    if (http_ == nullptr) return;
    SigpipeGuard guard;
    cups.httpClose(http_);
    http_ = nullptr;
  }

  http_t* http_;
  Server server_;
  std::string queue_;
  int id_;
};

}  // namespace

std::unique_ptr<RawJob> StartRawJob(const std::string& queue, const std::string& title, const std::string& document,
                                    Status* status) {
  std::string why;
  if (!LoadCups(&why)) {
    *status = Status{};
    status->problem = Problem::kServerNotRunning;
    status->server = "(" + why + ")";
    return nullptr;
  }
  Server server = CurrentServer();
  BeginWait();
  http_t* http = Connect(server);
  if (http == nullptr) {
    *status = Failure(Problem::kServerNotRunning, server, 0, std::strerror(errno));
    return nullptr;
  }
  SigpipeGuard guard;
  *status = CheckQueue(http, server, queue);
  if (!status->ok()) {
    cups.httpClose(http);
    return nullptr;
  }
  BeginWait();
  int id = cups.cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (id <= 0) {
    ipp_status_t result = cups.cupsLastError();
    *status = LastIppFailure(result == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? Problem::kNotAccepting
                                                                           : Problem::kRequestFailed,
                             server);
    cups.httpClose(http);
    return nullptr;
  }
  auto job = std::make_unique<CupsRawJob>(http, server, queue, id);
  BeginWait();
  if (cups.cupsStartDocument(http, queue.c_str(), id, document.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    *status = LastIppFailure(Problem::kRequestFailed, server);
    job->Cancel();
    return nullptr;
  }
  *status = Success(server);
  return job;
}

void SetStopQuestion(bool (*stop)()) { g_stop = stop; }

int CountQueues() {
  std::string why;
  if (!LoadCups(&why)) return 0;
  Server server = CurrentServer();
  http_t* http = Connect(server);
  if (http == nullptr) return 0;
  SigpipeGuard guard;
  ipp_t* request = cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
  BeginWait();
  ipp_t* response = cups.cupsDoRequest(http, request, "/");
  int count = 0;
  if (response != nullptr && IppSucceeded(cups.cupsLastError())) {
    for (ipp_attribute_t* a = cups.ippFirstAttribute(response); a != nullptr; a = cups.ippNextAttribute(response)) {
      const char* name = cups.ippGetName(a);
      if (name != nullptr && std::strcmp(name, "printer-name") == 0) ++count;
    }
  }
  cups.ippDelete(response);
  cups.httpClose(http);
  return count;
}

}  // namespace print

#endif  // TES_HAVE_CUPS
