// The generic driver's own state of the lines it sends: the numbering of
// the PreLine labels, a line left open by a "~", and the capture mode of the
// command translation. One job at a time, host thread only.
#pragma once

struct CommandLineState {
  int line_counter = 1;    // next line number for the PreLine template
  int line_increment = 1;  // [Generic] "PrelineIncrement"
  bool line_open = false;  // the last command sent left its line without the Term
  int capture_mode = 0;    // set only while the command translation runs
};

CommandLineState& CommandLines();
