// tesout tools: the router tool library of a base directory ([Tools] of
// its application ini), listed, shown, extended and shortened through the
// same store functions the TOOLS dialog uses, and asked how wide a tool
// cuts at a depth and how many passes a depth takes. Lengths are read and
// printed in the user's unit ([Preferences] "Units").
#pragma once

#include <cstdio>
#include <string>

#include "apps/tesout/command_line.h"

// A --turret value: a turret number from 0 to 32000.
bool IsTurret(const std::string& text);

// Runs `tesout tools` on what the command line parser read (the subcommand
// and its operands, --base, --turret). default_base is used without --base.
// Writes results to out and messages to *error. Returns 0 done, 1 refused
// (no such tool, a full library, a base that cannot be used), 2 a usage
// error.
int RunToolsCommand(const CommandArguments& arguments, const std::string& default_base, std::FILE* out,
                    std::string* error);
