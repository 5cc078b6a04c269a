// The output job record: 476 bytes that the caller of StartPrinter fills with
// the job's document path, driver name, copies and spool header values, and
// in which the channel returns the spool port text and plotter name. The NC
// output manager passes a zero-filled record. Bytes not named here are the
// caller's and are never touched.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kOutputJobRecordSize = 476;
inline constexpr std::size_t kOutputJobSpoolDirSize = 260;
inline constexpr std::size_t kOutputJobPortTextSize = 20;
inline constexpr std::size_t kOutputJobPlotterNameSize = 40;
inline constexpr std::size_t kOutputJobDocumentPathSize = 80;
inline constexpr std::size_t kOutputJobDriverNameSize = 9;

struct OutputJobRecord {
  unsigned char reserved0[8];
  char spool_directory[kOutputJobSpoolDirSize];  // in: local spool directory (empty: temp dir); set from "RemoteSpool"
  char port_text[kOutputJobPortTextSize];        // out (spooling): port mode text or start of the output file name
  char plotter_name[kOutputJobPlotterNameSize];  // out (spooling): device ini [Setup] "plottername"
  char document_path[kOutputJobDocumentPathSize];  // in: design path; its name part is the default file name
  char driver_name[kOutputJobDriverNameSize];    // in: device driver name, copied to the channel
  unsigned char reserved417[7];
  int32_t spool_record_mode;  // out (spooling): set to 2
  unsigned char reserved428[8];
  int32_t copies;             // in: copies of the job; spooling only when not 0
  int32_t spool_field1;       // in: passed to the spool header
  unsigned char reserved444[4];
  int32_t hold_spool_lock;    // in: 0 = spooler may read while the file is written
  int32_t spool_field2;       // in: passed to the spool header
  int32_t spool_field3;       // in: passed to the spool header
  unsigned char spool_field4[12];  // in: passed to the spool header
  unsigned char reserved472[4];
};

static_assert(sizeof(OutputJobRecord) == kOutputJobRecordSize);
static_assert(offsetof(OutputJobRecord, spool_directory) == 8);
static_assert(offsetof(OutputJobRecord, port_text) == 268);
static_assert(offsetof(OutputJobRecord, plotter_name) == 288);
static_assert(offsetof(OutputJobRecord, document_path) == 328);
static_assert(offsetof(OutputJobRecord, driver_name) == 408);
static_assert(offsetof(OutputJobRecord, spool_record_mode) == 424);
static_assert(offsetof(OutputJobRecord, copies) == 436);
static_assert(offsetof(OutputJobRecord, spool_field1) == 440);
static_assert(offsetof(OutputJobRecord, hold_spool_lock) == 448);
static_assert(offsetof(OutputJobRecord, spool_field2) == 452);
static_assert(offsetof(OutputJobRecord, spool_field3) == 456);
static_assert(offsetof(OutputJobRecord, spool_field4) == 460);
