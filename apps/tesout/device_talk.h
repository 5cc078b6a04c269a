// tesout query and tesout capture: talking with a device on its serial port
// outside a job. query asks one [Interrogation] question and prints the
// answer; capture stores what the device sends (raw, or the points of
// protocol A or B) until Ctrl-C or a number of seconds, optionally as a
// design that can be cut again.
#pragma once

#include <string>

#include "tesout/device_in_use.h"

struct TalkOptions {
  std::string base_dir;
  int device = kDeviceInUse;  // or [plottersetup] "DeviceUsed"
  std::string what;         // query: page, id, model, error, factors, position
  std::string type = "raw"; // capture: raw, a, b, b32
  int seconds = 0;          // capture: stop after this many seconds (0: at Ctrl-C only)
  bool to_design = false;   // capture: write the points as a design
  std::string out_file;     // capture: the file written
};

// Runs tesout query. Prints the answer on standard output; returns 0, or 1
// with *error (the device did not answer, the question is not supported).
int RunQuery(const TalkOptions& options, std::string* error);

// Runs tesout capture; prints the number of bytes or points. Returns 0, or
// 1 with *error.
int RunCapture(const TalkOptions& options, std::string* error);

// The capture type of a --type name (1 protocol A, 2 protocol B, 5 protocol
// B after 32 bytes, 3 raw); 0 for a name that is none of them.
int CaptureTypeOf(const std::string& name);

// Writes the point records of a capture file as a design in inches: a
// lifted point is a move, a lowered one a line. resolution: plotter units
// per inch of the points. False with *error when a file cannot be used.
bool WritePointsAsDesign(const std::string& records_path, const std::string& design_path, int resolution,
                         std::string* error);
