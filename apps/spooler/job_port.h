// The port a spooled job goes to, opened through the library's own output
// channel: the header's port text names the port (COM1-COM4 with its mode
// text, LPT1-LPT2, or an output file), and the device of the spooler's base
// directory whose [Setup] "plottername" matches the header gives the rest
// of the port settings (handshaking, transmit limits, DOS device). Bytes
// and control records then go out exactly as in a direct job.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "transport/spool_header.h"

// Where a header's port text sends the job: port index 0-3 (COM), 4-5
// (LPT) or 6 (file, named by the text); the mode text after the colon.
struct SpoolPort {
  int port_index = 6;
  std::string mode;       // "9600,n,8,1,x"; empty when the text has none
  std::string file_name;  // port index 6: the file, as the header names it
};
SpoolPort ParsePortText(const std::string& port_text);

// True for an output file name a spooled job may write: a plain name (no
// '/', not hidden), not one of a spool file, taken in the spool directory.
bool IsPlainOutputName(const std::string& name);

// Why an output file may not be written at `path`, "" when it may: an
// existing file is replaced only when the spooler could have made it, a
// regular file of the spooler's user with no other link (an earlier job's
// output); a link, a device or FIFO, or another user's file is refused.
std::string ExistingOutputFault(const std::string& path);

// Replaces the device-ini services of the installed host so that the
// channel takes the job's port. Call once after the host is open.
void InstallJobPortSettings();

class JobPort {
 public:
  // Opens the output channel on the header's port; an output file is
  // created in spool_dir. False with *error when it cannot.
  bool Open(const transport::SpoolHeader& header, const std::string& spool_dir, std::string* error);
  // Sends data in slices of at most 4 KiB; false once the job is aborted,
  // or when *stop is set between two slices.
  bool Send(const char* data, std::size_t count);
  // The flag that ends sending between two slices (null: none).
  void set_stop(const std::atomic<bool>* stop) { stop_ = stop; }
  // Asked between two slices too: true ends sending (the job was cancelled).
  void set_cancelled(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
  // Carries out a control record (ControlChar); false once the job is aborted.
  bool Control(int code, int value);
  // Closes the channel (waiting until the port has sent everything). True
  // when the output neither failed nor was aborted.
  bool Close();
  // Bytes delivered to the port.
  int64_t bytes() const { return bytes_; }
  // Why the output did not go out whole, for the job's record.
  std::string Failure() const;

 private:
  bool open_ = false;
  const std::atomic<bool>* stop_ = nullptr;
  std::function<bool()> cancelled_;
  int64_t bytes_ = 0;
};
