// The tesout program's commands: the table every command is a row of, and
// the run of one command line through it.
#pragma once

#include <string>
#include <vector>

#include "apps/tesout/command_line.h"

// Every command, in the order the usage lists them.
const std::vector<Command>& TesoutCommands();

// The command of that name; nullptr when none.
const Command* FindTesoutCommand(const std::string& name);

// The user's base directory ($XDG_CONFIG_HOME/tesout or ~/.config/tesout),
// made from the example base shipped with the program when it holds no
// tesmira5.ini (one line on stderr says so).
std::string DefaultBase();

// Runs `tesout ARGS...` (argv[0] the program). Returns the exit status: 0
// done, 1 failed, 2 a usage error (the problem and the usage on stderr).
int RunTesout(int argc, char** argv);
