// The properties the fuzz targets check on one input, shared by the
// libFuzzer target (clang builds) and the bounded random test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The checked formatter: output terminated and within its capacity, the
// validity verdict consistent, and for a format valid with its values the
// same bytes as C printf. False with a description on a finding.
bool FuzzFormatter(const uint8_t* data, std::size_t size, std::string* failure);
// How many inputs so far were compared with C printf byte for byte.
std::size_t FuzzComparisons();

// Backslash, FormatCommand, SendVariableCommand, AdjustCmdAlloc and
// AdjustPrelineAlloc on a loaded configuration whose PreLine and Term the
// input picks. Every line reaching sendstr must be checked by the caller's
// sendstr (at most 1039 characters). False with a description on a finding.
bool FuzzCommandPath(const uint8_t* data, std::size_t size, std::string* failure);
