// Pauses and job events: a new copy, tile, page, pen, tool, material or
// depth, or a full device buffer. DEV_Pause lifts the pen, optionally sends
// the device's pause command, then shows the "Paused" box or hands the pause
// to the output transport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// Pause kinds (bits of the first argument; an event passes one kind) and
// the data each passes: an integer by value, a text, double or record by
// address.
inline constexpr int32_t kPauseCopy = 1;        // copy index from 0
inline constexpr int32_t kPauseTool = 2;        // tool name (text)
inline constexpr int32_t kPauseDepth = 4;       // depth in cm (address of a double)
inline constexpr int32_t kPauseTile = 8;        // tile record (address of four int32)
inline constexpr int32_t kPausePen = 16;        // pen number
inline constexpr int32_t kPauseBuffer = 32;     // none (0)
inline constexpr int32_t kPausePage = 64;       // page number
inline constexpr int32_t kPauseMaterial = 128;  // material record, name first (address)

// Tile record of a tile pause.
struct TilePauseRecord {
  int32_t width;    // plotter units (thousandths of an inch)
  int32_t height;
  int32_t depth;    // 0 = none
  int32_t numbers;  // vertical tile number in the high 16 bits, horizontal in the low 16
};
static_assert(sizeof(TilePauseRecord) == 16);

// The text of the pause box for (kind, data) in the display unit, already
// translated; "" for a kind that shows no box (32).
std::string PauseBoxText(int32_t kind, intptr_t data);

// Shows the pause box (none while recording, none for kind 32): beep, then
// a modal box "Paused" with the stop icon. Returns its result, or 0.
int ShowPauseBox(int32_t kind, intptr_t data);

// Name texts handed over by address, copied with a bound (the record's
// field need not be terminated).
inline constexpr std::size_t kPauseNameBytes = 100;
std::string BoundedName(intptr_t address, std::size_t field_bytes);
