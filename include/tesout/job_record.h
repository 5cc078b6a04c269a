// The job record that the host hands to DEV_Initial by value, and the pen
// data block at its start (filled by the LoadPenData slot, edited by the Move
// Control dialog). Both cross the interface as plain little-endian 32-bit
// words, so their layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Number of parameter rows and tool columns of the pen data block.
inline constexpr int kPenDataRows = 27;
inline constexpr int kToolColumns = 4;  // "PEN", "KNIFE", "POUNCE", "TRAIL"

// 112 words (448 bytes). Row r of tool column t is word 4 + 4*r + t,
// i.e. rows[r][t].
struct PenDataBlock {
  int32_t page_length;  // first value of device ini [setup] "page" (mils)
  int32_t page_width;   // second value (mils)
  int32_t resolution;   // third value: plotter steps per inch
  int32_t tool_kind;    // type code of the job's cutting tool
  int32_t rows[kPenDataRows][kToolColumns];
};
static_assert(sizeof(PenDataBlock) == 448);
static_assert(offsetof(PenDataBlock, page_length) == 0);
static_assert(offsetof(PenDataBlock, page_width) == 4);
static_assert(offsetof(PenDataBlock, resolution) == 8);
static_assert(offsetof(PenDataBlock, tool_kind) == 12);
static_assert(offsetof(PenDataBlock, rows) == 16);

// Rows with a fixed role (the others are device-defined).
inline constexpr int kRowPenDnValue = 0;       // also V1; value given to the PenDn template
inline constexpr int kRowPenUpValue = 1;       // also V2; value given to the PenUp template
inline constexpr int kRowZValue = 2;           // also V3; MoveZ second value, lift height
inline constexpr int kRowMoveControlLast = 11; // rows 0..11 are V1..V12
inline constexpr int kRowTrailingBlade = 12;   // thousandths of a cm
inline constexpr int kRowOnOff = 13;           // check box 1014 of a driver's template
inline constexpr int kRowArcSupport = 16;      // non-zero: arcs as arc commands
inline constexpr int kRowPauseFlags = 17;      // low 16 bits: the job's pause kinds
inline constexpr int kRowKeptAbove3 = 18;      // on/off kept only for tool kinds above 3
inline constexpr int kRowKeptKind9 = 19;       // on/off kept only for tool kind 9
inline constexpr int kRowOvercut = 26;         // thousandths of a cm

// 113 words (452 bytes), passed by value to DEV_Initial and the _Initial@452 slot.
struct JobRecord {
  PenDataBlock pen;
  int32_t tool_column_selector;  // its absolute value is the tool column (0..3)
};
static_assert(sizeof(JobRecord) == 452);
static_assert(offsetof(JobRecord, pen) == 0);
static_assert(offsetof(JobRecord, tool_column_selector) == 448);

// Job words that the host fills whatever the selector is (they lie in rows 23
// and 25 of tool columns 0 and 1). Word numbers count 32-bit words from the
// record's start.
inline constexpr int kWordContinuation = 96;    // non-zero: this part continues an open job
inline constexpr int kWordTransportPause = 97;  // non-zero: pauses go to the output transport
inline constexpr int kWordJogOwner = 104;       // owner window of the JOGZ dialog (32-bit host id)
inline constexpr int kWordToolColumnSelector = 112;
inline constexpr int kJobRecordWords = 113;
static_assert(4 + 4 * 23 + 0 == kWordContinuation);
static_assert(4 + 4 * 23 + 1 == kWordTransportPause);
static_assert(4 + 4 * 25 + 0 == kWordJogOwner);

// Word w (0..112) of the record; 0 for a word outside the record.
inline int32_t JobWord(const JobRecord& record, int w) {
  if (w < 0 || w >= kJobRecordWords) return 0;
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + 4 * w, sizeof value);
  return value;
}

// Tool column of the job: the absolute value of the selector. A selector
// outside -3..3 would index past the block; it falls back to column 0.
inline int JobToolColumn(const JobRecord& record) {
  long t = std::labs(static_cast<long>(record.tool_column_selector));
  return t < kToolColumns ? static_cast<int>(t) : 0;
}
