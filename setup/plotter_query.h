// The device queries the Plotter Setup dialog asks for: page size (1),
// identity text (3) and resolution factor (7), through the output layer's
// _GetPlotterData@12.
#pragma once

#include <cstdint>

inline constexpr int kQueryPageSize = 1;  // two 32-bit step counts
inline constexpr int kQueryIdentity = 3;  // a text
inline constexpr int kQueryFactor = 7;    // steps per millimetre

// Runs query on the device at port location port into out (at least 256
// bytes). Returns the query's result: 0 when it failed. Blocks while the
// device answers.
int QueryPlotter(int port, int query, void* out);
