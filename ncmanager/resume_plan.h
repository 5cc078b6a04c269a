// Resuming a recorded job at a line: output from a line after the first
// rebuilds the machine state that line expects from the commands before
// it. The commands that do not move the machine are sent again in their
// order (the program's start, tool and spindle commands, pauses, modes);
// at the place of the first move the tool is lifted to the safe height
// (the job's own lift); then one travel above the material to where the
// line starts, a plunge to the depth in force there (the job's own Z
// command that set it, with its feed; a 3-D line down to it when a 3-D
// path set it), and the line. A line inside a device line (a feed word
// after a move) resumes from the start of that device line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ResumePlan {
  std::size_t first = 0;              // the record output continues from
  std::vector<std::string> preamble;  // the texts sent before it, unnumbered
};

// The plan for output from record `start` of the open store (0 or a
// line of the first device line: the whole job, no preamble). False with
// *error when the job cannot be resumed there safely: a device that moves
// by relative steps, a job that has no lift to a safe height before the
// line, a depth that no command of the device can plunge to, or a store
// that cannot be read.
bool PlanResume(std::size_t start, ResumePlan* plan, std::string* error);
