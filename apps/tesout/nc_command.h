// tesout nc: the NC output manager from a shell, on the base directory's
// recording file, through the manager's own store operations.
//
//   tesout nc record DESIGN   records the job and prints the number of commands
//   tesout nc list [--from N] [--count K]   the command lines with their numbers
//   tesout nc delete N        removes command N
//   tesout nc insert N TYPE VALUES...   a new command before N, through the Add Command dialog
//   tesout nc edit N X Y [Z|ANGLE]      a line's or arc's values, through Line to or Edit Arc
//   tesout nc save FILE.nc [--from N]       writes the stream to a file atomically
//   tesout nc send [--from N] [--output PATH]  sends it through the output channel
//   tesout nc picture FILE.png [--upto N]   draws the recorded toolpath
//   tesout nc show [--ui headless|gui]  the manager's windows on the recording,
//                                       in the host's frame, until closed
//
// Every command takes --base DIR and --device N.
#pragma once

#include <string>

#include "apps/tesout/command_line.h"

// Runs `tesout nc` on what the command line parser read: the subcommand is
// the first operand; default_base is used without --base. Returns the exit
// status (0 done, 1 failed, 2 usage error with *problem, or after saying
// why); messages go to stderr.
int RunNcCommand(const CommandArguments& arguments, const std::string& default_base, std::string* problem);
