// tesout tools: the router tool library of a base directory ([Tools] of
// its application ini), listed, shown, extended and shortened through the
// same store functions the TOOLS dialog uses, and asked how wide a tool
// cuts at a depth and how many passes a depth takes. Lengths are read and
// printed in the user's unit ([Preferences] "Units").
#pragma once

#include <cstdio>
#include <string>

extern const char kToolsUsage[];

// Runs `tesout tools` with the arguments after "tools" (argc of them).
// default_base is used without --base. Writes results to out and messages
// to *error. Returns 0 done, 1 refused (no such tool, a full library, a base
// that cannot be used), 2 a usage error.
int RunToolsCommand(int argc, char** argv, const std::string& default_base, std::FILE* out, std::string* error);
