// The state record of a spooled job: a small text file beside its spool
// file (SPLxxxx.TMP.state) in which the spooler says what became of the job
// (being sent, sent, failed and why), with the header's port, plotter and
// document so that the record still describes a job whose file is gone.
// It is always replaced whole through the platform's "temporary file, then
// rename", so a reader never sees half of one. While a record exists its
// spool name is not given to a new job (CreateSpoolFile), so a record never
// describes another job than the one of its name.
#pragma once

#include <cstdint>
#include <string>

namespace transport {

inline constexpr char kSpoolStateSuffix[] = ".state";
// Set-aside spool files: could not be sent, or their writer died.
inline constexpr char kSpoolFailedSuffix[] = ".failed";
inline constexpr char kSpoolBrokenSuffix[] = ".broken";

// The states a record names.
inline constexpr char kJobWaiting[] = "waiting";
inline constexpr char kJobSending[] = "sending";
inline constexpr char kJobSent[] = "sent";
inline constexpr char kJobFailed[] = "failed";

struct SpoolJobState {
  std::string state;          // kJobWaiting ... kJobFailed
  std::string reason;         // why it failed; "" otherwise
  std::string port_text;      // from the spool header
  std::string plotter_name;
  std::string document_path;
  int64_t body_bytes = 0;     // the job's bytes after the header (0: not known yet)
  int64_t sent_bytes = 0;     // bytes delivered to the port
  int64_t changed_ns = 0;     // when the state was written (ns since the epoch)
  int64_t spooler_pid = 0;    // the spooler that wrote it (0: not a spooler)
};

// dir/SPLxxxx.TMP -> dir/SPLxxxx.TMP.state.
std::string SpoolStatePath(const std::string& spool_path);

// The record as text ("key value" lines; line breaks in values become
// blanks), and back. Parsing takes what it knows of at most 8 KiB of text
// and ignores the rest; false when no state is named.
std::string FormatSpoolJobState(const SpoolJobState& state);
bool ParseSpoolJobState(const std::string& text, SpoolJobState* state);

// Replaces the record of the spool file at spool_path (changed_ns set to
// now). False with *error when it cannot be written.
bool WriteSpoolJobState(const std::string& spool_path, SpoolJobState state, std::string* error);
// Reads the record; false when there is none or it cannot be read.
bool ReadSpoolJobState(const std::string& spool_path, SpoolJobState* state);

// The time now, ns since the epoch.
int64_t SpoolClockNs();

}  // namespace transport
