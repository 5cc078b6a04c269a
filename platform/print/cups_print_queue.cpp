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
#if defined(TES_HAVE_CUPS)

#include <cups/cups.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/print/print_queue.h"
#include "platform/print/sigpipe_guard.h"

namespace print {
namespace {

constexpr int kConnectTimeoutMs = 10000;

struct Server {
  std::string host;  // host name, address or domain socket path
  int port = 0;
  std::string label;  // as shown in messages
};

// The server libcups names now: CUPS_SERVER and client.conf are read anew,
// so a change between jobs is seen.
Server CurrentServer() {
  cupsSetServer(nullptr);
  Server server;
  server.host = cupsServer();
  server.port = ippPort();
  server.label = !server.host.empty() && server.host[0] == '/' ? server.host
                                                                 : server.host + ":" + std::to_string(server.port);
  return server;
}

http_t* Connect(const Server& server) {
  return httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                      nullptr);
}

Status Failure(Problem problem, const Server& server, int code, const std::string& message) {
  Status status;
  status.problem = problem;
  status.code = code;
  status.server = server.label;
  status.message = message;
  return status;
}

Status LastIppFailure(Problem problem, const Server& server) {
  return Failure(problem, server, static_cast<int>(cupsLastError()), cupsLastErrorString());
}

Status Success(const Server& server) {
  Status status;
  status.server = server.label;
  return status;
}

bool IppSucceeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

std::string QueueUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   queue.c_str());
  return uri;
}

// Asks the queue whether it exists, accepts jobs and is not stopped.
Status CheckQueue(http_t* http, const Server& server, const std::string& queue) {
  static const char* const kAttributes[] = {"printer-state", "printer-is-accepting-jobs"};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
  ipp_t* response = cupsDoRequest(http, request, "/");
  ipp_status_t result = cupsLastError();
  if (response == nullptr || !IppSucceeded(result)) {
    ippDelete(response);
    return LastIppFailure(result == IPP_STATUS_ERROR_NOT_FOUND ? Problem::kNoSuchQueue : Problem::kRequestFailed,
                          server);
  }
  ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  bool stopped = state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  bool refusing = accepting != nullptr && !ippGetBoolean(accepting, 0);
  ippDelete(response);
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
    http_status_t result = cupsWriteRequestData(http_, static_cast<const char*>(bytes), count);
    if (result == HTTP_STATUS_CONTINUE) return Success(server_);
    return Failure(Problem::kRequestFailed, server_, static_cast<int>(result), httpStatus(result));
  }

  Status Finish() override {
    if (http_ == nullptr) return Failure(Problem::kRequestFailed, server_, 0, "the job's connection is closed");
    SigpipeGuard guard;
    ipp_status_t result = cupsFinishDocument(http_, queue_.c_str());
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
    ipp_status_t result = cupsCancelJob2(http, queue_.c_str(), id_, 0);
    Status status = IppSucceeded(result) ? Success(server_) : LastIppFailure(Problem::kRequestFailed, server_);
    httpClose(http);
    return status;
  }

  int id() const override { return id_; }

 private:
  void CloseConnection() {
    if (http_ == nullptr) return;
    SigpipeGuard guard;
    httpClose(http_);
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
  Server server = CurrentServer();
  http_t* http = Connect(server);
  if (http == nullptr) {
    *status = Failure(Problem::kServerNotRunning, server, 0, std::strerror(errno));
    return nullptr;
  }
  SigpipeGuard guard;
  *status = CheckQueue(http, server, queue);
  if (!status->ok()) {
    httpClose(http);
    return nullptr;
  }
  int id = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (id <= 0) {
    ipp_status_t result = cupsLastError();
    *status = LastIppFailure(result == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? Problem::kNotAccepting
                                                                           : Problem::kRequestFailed,
                             server);
    httpClose(http);
    return nullptr;
  }
  auto job = std::make_unique<CupsRawJob>(http, server, queue, id);
  if (cupsStartDocument(http, queue.c_str(), id, document.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    *status = LastIppFailure(Problem::kRequestFailed, server);
    job->Cancel();
    return nullptr;
  }
  *status = Success(server);
  return job;
}

int CountQueues() {
  Server server = CurrentServer();
  http_t* http = Connect(server);
  if (http == nullptr) return 0;
  SigpipeGuard guard;
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* response = cupsDoRequest(http, request, "/");
  int count = 0;
  if (response != nullptr && IppSucceeded(cupsLastError())) {
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
      const char* name = ippGetName(a);
      if (name != nullptr && std::strcmp(name, "printer-name") == 0) ++count;
    }
  }
  ippDelete(response);
  httpClose(http);
  return count;
}

}  // namespace print

#endif  // TES_HAVE_CUPS
