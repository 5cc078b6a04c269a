// Raw jobs on the system's printer queues, behind a narrow interface: the
// output channel's printer device (port index 7) speaks only to this, so it
// knows nothing of the print service's protocol. The real service is CUPS
// (cups_print_queue.cpp); a build without libcups has one that is never
// running (no_print_service.cpp).
//
// The server is the one libcups names (CUPS_SERVER, client.conf, else the
// local domain socket), read anew for every job. Every call blocks until
// the server answered, the connection failed, the server was silent for
// kServerAnswerTimeoutMs, or the stop question said to give up.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace print {

// Why a request failed.
enum class Problem {
  kNone,
  kServerNotRunning,  // no connection to the server
  kNoSuchQueue,       // the server knows no queue of that name
  kNotAccepting,      // the queue refuses new jobs
  kQueueStopped,      // the queue holds its jobs instead of printing them
  kRequestFailed,     // any other refusal or a broken connection
  kNoAnswer,          // the server did not answer within kServerAnswerTimeoutMs
  kGivenUp,           // the stop question ended the wait (the job was aborted)
};

// The longest a request waits for the server's answer, or for the server
// to take a piece of the document (ms).
inline constexpr int kServerAnswerTimeoutMs = 30000;

// While a request waits for the server, `stop` is asked about once a second
// whether to give up (true: the request fails with kGivenUp); null: never.
void SetStopQuestion(bool (*stop)());

struct Status {
  Problem problem = Problem::kNone;
  int code = 0;         // the service's status code (IPP status, or an HTTP status while data is sent); 0 when none
  std::string server;   // the server asked ("127.0.0.1:8631", a socket path)
  std::string message;  // the service's own text, "" when none
  bool ok() const { return problem == Problem::kNone; }
};

// One job with one raw document being sent. The document's bytes go to the
// queue's device as they stand.
class RawJob {
 public:
  virtual ~RawJob() = default;
  // Sends count bytes of the document. The status tells whether the
  // server took them; after a failure the job can only be cancelled.
  virtual Status Write(const void* bytes, std::size_t count) = 0;
  // Ends the document: the job is complete and printed.
  virtual Status Finish() = 0;
  // Cancels the job at the server, whatever was sent of it (nothing reaches
  // the device that was not already printed).
  virtual Status Cancel() = 0;
  // The server's job id.
  virtual int id() const = 0;
};

// Checks the queue (it exists, accepts jobs, is not stopped), creates a job
// titled `title` on it and starts its one document named `document` in the
// raw format. Returns the job, or null with *status saying why.
std::unique_ptr<RawJob> StartRawJob(const std::string& queue, const std::string& title, const std::string& document,
                                    Status* status);

// The number of printer queues the server lists; 0 when it cannot be asked.
int CountQueues();

}  // namespace print
