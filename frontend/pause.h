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
