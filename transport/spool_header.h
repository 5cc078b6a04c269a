// The spool file's 255-byte header: the job and the port it goes to, copied
// from the output job record, and the completion mark the writer sets just
// before it releases its lock. The mark lives in bytes that are zero while
// the file is being written, so a reader that expects zeros there still
// reads an unfinished file's header as it always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tesout/output_job.h"

namespace transport {

inline constexpr std::size_t kSpoolHeaderSize = 255;
inline constexpr char kSpoolMagic[] = "Tesmira Spoolfile 1.0  ";  // 23 bytes, no terminator in the file
inline constexpr std::size_t kSpoolMagicSize = 23;

// Offsets of the header's fields.
inline constexpr std::size_t kSpoolPortTextAt = 23;       // 20 bytes
inline constexpr std::size_t kSpoolPlotterNameAt = 43;    // 40 bytes
inline constexpr std::size_t kSpoolDocumentPathAt = 83;   // 80 bytes
inline constexpr std::size_t kSpoolDriverNameAt = 163;    // 9 bytes
inline constexpr std::size_t kSpoolField3At = 172;        // 4 bytes
inline constexpr std::size_t kSpoolField4At = 176;        // 12 bytes
inline constexpr std::size_t kSpoolField2At = 188;        // 4 bytes
inline constexpr std::size_t kSpoolCopiesAt = 192;        // 4 bytes
inline constexpr std::size_t kSpoolField1At = 196;        // 4 bytes
inline constexpr std::size_t kSpoolRecordModeAt = 200;    // 4 bytes
inline constexpr std::size_t kSpoolReservedAt = 204;      // 49 bytes, zero until completed
inline constexpr std::size_t kSpoolLineEndAt = 253;       // "\r\n"

// The completion mark inside the reserved bytes: "DONE", the body length
// (bytes after the header, 64-bit) and the completion time (ns since the
// epoch, 64-bit, for the order in which jobs are sent), all little-endian.
inline constexpr std::size_t kSpoolMarkAt = kSpoolReservedAt;
inline constexpr std::size_t kSpoolMarkSize = 20;
inline constexpr char kSpoolDoneFlag[4] = {'D', 'O', 'N', 'E'};

// The body's control records: a caret, the code letter, the value.
inline constexpr unsigned char kSpoolControl = 0x5E;  // '^'
inline constexpr int kSpoolRecordModeEscaped = 2;    // carets escaped, control records written

// One header field as WriteSpool writes it: offset and bytes.
struct SpoolHeaderField {
  std::size_t offset;
  const void* bytes;
  std::size_t size;
};

// The header's fields in file order for a job record (the bytes point into
// the record or into static storage). Returns the number of fields (12).
int SpoolHeaderFields(const OutputJobRecord& job, SpoolHeaderField (&fields)[12]);

// The whole 255-byte header of a job record, unmarked.
std::string BuildSpoolHeader(const OutputJobRecord& job);

// The completion mark's 20 bytes.
std::string BuildCompletionMark(uint64_t body_bytes, uint64_t completed_ns);

// A header as a reader sees it.
struct SpoolHeader {
  std::string port_text;     // up to 20 characters, zeros cut off
  std::string plotter_name;  // up to 40
  std::string document_path; // up to 80
  std::string driver_name;   // up to 9
  int32_t copies = 0;
  int32_t record_mode = 0;   // 2: control records and escaped carets in the body
  bool completed = false;    // the completion mark is set
  uint64_t body_bytes = 0;   // from the mark
  uint64_t completed_ns = 0; // from the mark
};

// Reads a header of kSpoolHeaderSize bytes. False when the magic text or
// the line end is missing, or the reserved bytes are neither zero nor a
// completion mark followed by zeros.
bool ParseSpoolHeader(const unsigned char* bytes, std::size_t size, SpoolHeader* header);

}  // namespace transport
