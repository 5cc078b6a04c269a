// The output channel's printer device (port index 7): the job goes to a
// printer queue of the system's print service as one raw job, every string
// of the channel as it stands (platform/print/print_queue.h).
//
// The printer is named by the device ini [Port Setup] "OutputDriver", else
// "Tesmira Output Driver"; its entry in the application ini [devices]
// ("<driver>,<port>") says it is installed. The queue is the printer name
// with spaces as underscores, unless the driver field names one as
// "cups:<queue>". A port "COMn.D..." is primed first: that serial port's
// line is opened and closed once.
#pragma once

#include <cstddef>
#include <string>

#include "tesout/win_types.h"

namespace transport {

inline constexpr const char* kDefaultPrinterName = "Tesmira Output Driver";
inline constexpr const char* kPrinterDocumentName = "PRINTFILE";
inline constexpr const char* kQueuePrefix = "cups:";  // a driver field naming its queue

// Where a printer device job goes.
struct PrinterTarget {
  std::string printer;      // printer name
  std::string driver;       // driver field of its [devices] entry
  std::string port;         // port field of its [devices] entry
  std::string queue;        // the print service's queue
  std::string primed_port;  // "COM2" for a port "COM2.DOS", "" when none is primed
  bool primed = false;      // the primed port's line opened (and was closed again)
};

// The printer name: [Port Setup] "OutputDriver" (30 characters) when set
// and not beginning with "u", else the default name.
std::string PrinterName();

// The queue of a printer: the driver field's "cups:<queue>", else the
// printer name with spaces as underscores.
std::string QueueNameFor(const std::string& printer, const std::string& driver);

// Chooses the printer, reads its [devices] entry (showing the "not
// installed" or "ERROR Installing" box, caption "Cut", owned by owner) and
// primes a COMn.D... port. Returns false when the entry is missing or
// incomplete.
bool OpenOutputDevice(HWND owner, PrinterTarget* target);

// Opens the device and starts the job on its queue (document "PRINTFILE",
// raw format), then creates the abort dialog. A server that is not
// running, a queue that does not exist, refuses jobs or is stopped shows
// one box naming it. Returns 1 when the job is started, 0 on failure.
int StartDeviceDoc(HWND owner);

// Sends count bytes as one piece of the job, unless the abort flag is set.
// A refusal (or a send without a started job) is reported once as the
// notification "DRIVER ERROR %d" with the service's status (-1 when it gave
// none); the job is then failed and later strings are not sent. True when
// the bytes went to the job.
bool WriteDevicePassThrough(const char* bytes, std::size_t count);

// Ends the job: an aborted or failed job is cancelled at the server
// ("DRIVER ERROR %d @ ABORTDOC" when that fails), any other is finished
// ("DRIVER ERROR %d @ ENDDOC" when that fails). Returns true when the job
// was finished and the server took it; true without a job.
bool EndDeviceDoc(bool aborted);

// True while a job is open on a queue.
bool DeviceDocOpen();
// The queue of the open (or last) job, "" when none.
const std::string& DeviceDocQueue();

}  // namespace transport
