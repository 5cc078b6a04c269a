// tesout check-device: checks one device ini of a base directory with the
// library's device ini checker, as file:line messages.
#pragma once

#include <cstdio>
#include <string>

// Checks device `device` (-1: [plottersetup] "DeviceUsed") of the base
// directory and writes the messages and a summary line to `out`. Returns 0
// when no error was found, 1 when one was (or the device ini cannot be read,
// with *error).
int CheckDevice(const std::string& base_dir, int device, std::FILE* out, std::string* error);
