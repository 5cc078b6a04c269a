/*
 * Lays out the spool file's header and reads it back. SpoolHeaderFields is the one list of fields,
 * used both by the spool writer and by BuildSpoolHeader; BuildCompletionMark makes the bytes later
 * laid over the start of the reserved zeros. ParseSpoolHeader takes the same offsets apart and
 * tells an unfinished file from a completed one by those bytes.
 */
#include "transport/spool_header.h"

#include <cstring>

namespace transport {
namespace {

const char kZeros[49] = {};
const char kLineEnd[2] = {'\r', '\n'};

// Lowest byte first, whatever the machine's own order: 1000 (0x3E8) goes out as E8 03 and six
// zeros. GetLe64 starts at the last byte to undo it.
void PutLe64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetLe64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

int32_t GetLe32(const unsigned char* p) {
  // Widened to unsigned before shifting, since a top byte of 0x80 or more shifted by 24 would not
  // fit an int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// A fixed-size text field: up to its first zero byte.
std::string TextField(const unsigned char* p, std::size_t size) {
  // The size bounds the search because a full field has no zero byte.
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

bool AllZero(const unsigned char* p, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

}  // namespace

// The order matters as much as the offsets: the writers append the fields one after another and do
// not seek, so the sizes must leave no gap. The entries point into job, which must outlive their
// use.
int SpoolHeaderFields(const OutputJobRecord& job, SpoolHeaderField (&fields)[12]) {
  fields[0] = {0, kSpoolMagic, kSpoolMagicSize};
  fields[1] = {kSpoolPortTextAt, job.port_text, sizeof job.port_text};
  fields[2] = {kSpoolPlotterNameAt, job.plotter_name, sizeof job.plotter_name};
  fields[3] = {kSpoolDocumentPathAt, job.document_path, sizeof job.document_path};
  fields[4] = {kSpoolDriverNameAt, job.driver_name, sizeof job.driver_name};
  fields[5] = {kSpoolField3At, &job.spool_field3, 4};
  fields[6] = {kSpoolField4At, job.spool_field4, sizeof job.spool_field4};
  fields[7] = {kSpoolField2At, &job.spool_field2, 4};
  fields[8] = {kSpoolCopiesAt, &job.copies, 4};
  fields[9] = {kSpoolField1At, &job.spool_field1, 4};
  fields[10] = {kSpoolRecordModeAt, &job.spool_record_mode, 4};
  fields[11] = {kSpoolReservedAt, kZeros, sizeof kZeros};
  // The line end follows the reserved bytes; it is the twelfth write.
  static_assert(kSpoolReservedAt + sizeof kZeros == kSpoolLineEndAt);
  return 12;
}

std::string BuildSpoolHeader(const OutputJobRecord& job) {
  SpoolHeaderField fields[12];
  int n = SpoolHeaderFields(job, fields);
  std::string header;
  // The fields add up to 253 bytes, and the line end makes 255.
  for (int i = 0; i < n; ++i) header.append(static_cast<const char*>(fields[i].bytes), fields[i].size);
  header.append(kLineEnd, sizeof kLineEnd);
  return header;
}

std::string BuildCompletionMark(uint64_t body_bytes, uint64_t completed_ns) {
  // The flag is an array of four characters without a terminator, hence the explicit size; 4 + 8 +
  // 8 gives the mark's 20 bytes.
  std::string mark(kSpoolDoneFlag, sizeof kSpoolDoneFlag);
  PutLe64(mark, body_bytes);
  PutLe64(mark, completed_ns);
  return mark;
}

bool ParseSpoolHeader(const unsigned char* bytes, std::size_t size, SpoolHeader* header) {
  // The size is tested first, so the fixed offsets below stay inside the buffer. *header is left
  // untouched whenever the result is false.
  if (size < kSpoolHeaderSize || std::memcmp(bytes, kSpoolMagic, kSpoolMagicSize) != 0) return false;
  if (std::memcmp(bytes + kSpoolLineEndAt, kLineEnd, 2) != 0) return false;
  SpoolHeader h;
  h.port_text = TextField(bytes + kSpoolPortTextAt, kOutputJobPortTextSize);
  h.plotter_name = TextField(bytes + kSpoolPlotterNameAt, kOutputJobPlotterNameSize);
  h.document_path = TextField(bytes + kSpoolDocumentPathAt, kOutputJobDocumentPathSize);
  h.driver_name = TextField(bytes + kSpoolDriverNameAt, kOutputJobDriverNameSize);
  h.copies = GetLe32(bytes + kSpoolCopiesAt);
  h.record_mode = GetLe32(bytes + kSpoolRecordModeAt);
  const unsigned char* mark = bytes + kSpoolMarkAt;
  // The reserved bytes behind the mark: 253 - 204 - 20 = 29.
  const std::size_t rest = kSpoolLineEndAt - kSpoolMarkAt - kSpoolMarkSize;
  if (std::memcmp(mark, kSpoolDoneFlag, sizeof kSpoolDoneFlag) == 0) {
    if (!AllZero(mark + kSpoolMarkSize, rest)) return false;
    h.completed = true;
    h.body_bytes = GetLe64(mark + 4);
    h.completed_ns = GetLe64(mark + 12);
  } else if (!AllZero(mark, kSpoolLineEndAt - kSpoolMarkAt)) {
    return false;
  }
  *header = h;
  return true;
}

}  // namespace transport
