// Running a G-code program through LinuxCNC's standalone interpreter rs274
// and reading back the canonical machining functions it prints.
#pragma once

#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/machine_check.h"

// The rs274 program (/usr/bin/rs274, else the first on PATH); empty when
// it is not installed (scripts/deps.sh installs it: linuxcnc-uspace).
std::string Rs274Path();

struct Rs274Run {
  ProcessResult process;
  std::vector<std::string> errors;  // what the interpreter reported besides its progress
  std::vector<MachineMove> moves;   // the motions and spindle, stop and end events
};

// Interprets `program` in batch mode with a small tool table and ini written
// to `work_dir`; the canonical output goes to work_dir/canon.txt.
Rs274Run RunRs274(const std::string& rs274, const std::string& program, const std::string& work_dir);

// The motions and events of rs274's canonical output (positions in inches
// whatever length units the program chose).
std::vector<MachineMove> ParseCanon(const std::string& canon);
