// Running the tesout program as a separate process for the end-to-end tests,
// and the small file helpers those tests share.
#pragma once

#include <string>
#include <vector>

#include "support/scratch_dir.h"

struct ProcessResult {
  bool started = false;    // the program could be started
  bool exited = false;     // it ended by exit(), not by a signal
  int status = -1;         // exit status when exited
  int signal = 0;          // the signal that ended it otherwise
  bool timed_out = false;  // killed after the time limit
  std::string out, err;    // everything written to stdout and stderr
};

// The XDG_CONFIG_HOME of the programs a test runs: a folder of the test
// process's own, so that a command given no --base makes and uses its base
// there, never in the user's home or the source tree.
const std::string& TestConfigHome();

// Runs program with args (argv[1]...), stdin from /dev/null, stdout and
// stderr captured. TESOUT_DEBUG is removed from the environment,
// TESOUT_ANSWERS set empty, so boxes take their default answers, and
// XDG_CONFIG_HOME is TestConfigHome(). A program
// still running after timeout_ms is killed.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, int timeout_ms = 60000);

// The built tesout program, and a run of it.
std::string TesoutPath();
ProcessResult RunTesout(const std::vector<std::string>& args, int timeout_ms = 60000);
// A run of tesout under env(1) with env's words before it ("NAME=VALUE",
// "-u NAME"): an environment changed for this run only.
ProcessResult RunTesoutWithEnvironment(const std::vector<std::string>& env, const std::vector<std::string>& args,
                                       int timeout_ms = 60000);

// The shipped example base directory and files below the source tree.
std::string ExampleBase();
std::string SourcePath(const std::string& relative);

// stderr lines other than the headless window system's "box:" lines.
std::vector<std::string> MessageLines(const std::string& err);

// A fresh directory under /tmp, removed with everything in it at the end.
using TempDir = ScratchDir;

// The temporary output files (".tesout-*") a job left in a folder.
std::vector<std::string> TemporaryOutputs(const std::string& folder);
// Copies a directory tree (the example base into a temporary one).
void CopyTree(const std::string& from, const std::string& to);
// Replaces the first line of the file that starts with prefix by
// replacement (or deletes it when replacement is empty); false when no
// line starts with prefix.
bool ReplaceLineStarting(const std::string& path, const std::string& prefix, const std::string& replacement);
