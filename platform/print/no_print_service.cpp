// A build without libcups: no print service is ever running, and no queue is
// listed (platform/print/print_queue.h).
#if !defined(TES_HAVE_CUPS)

#include "platform/print/print_queue.h"

namespace print {

std::unique_ptr<RawJob> StartRawJob(const std::string& queue, const std::string& title, const std::string& document,
                                    Status* status) {
  *status = Status{};
  status->problem = Problem::kServerNotRunning;
  status->server = "(no print service in this build)";
  return nullptr;
}

int CountQueues() { return 0; }

void SetStopQuestion(bool (*)()) {}

}  // namespace print

#endif  // !TES_HAVE_CUPS
