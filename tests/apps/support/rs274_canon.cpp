/*
 * Runs a G-code program through the rs274 interpreter and turns the canonical calls it writes into
 * machine moves. The interpreter runs as a separate process with its own small configuration in a
 * work directory, and its output file is parsed afterwards. Units, feed and position carry over
 * from call to call, so the calls must be read in order. All lengths leave here in inches, as the
 * checker expects.
 */
#include "support/rs274_canon.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

// "   12 N40    STRAIGHT_FEED(1.0000, 2.0000, ...)": the function's name
// and its arguments; false for a line that is not a canonical call.
bool SplitCall(const std::string& line, std::string* name, std::vector<std::string>* args) {
  std::size_t open = line.find('(');
  std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  // The name starts after the last space before the bracket, which drops the line and block
  // numbers in front of it.
  std::size_t start = line.find_last_of(' ', open);
  *name = line.substr(start == std::string::npos ? 0 : start + 1, open - (start == std::string::npos ? 0 : start + 1));
  args->clear();
  std::stringstream list(line.substr(open + 1, close - open - 1));
  for (std::string arg; std::getline(list, arg, ',');) args->push_back(arg);
  return true;
}

double Number(const std::vector<std::string>& args, std::size_t i) {
  // A missing argument counts as 0. Spaces left in front of an argument by the split do no harm,
  // since strtod skips them.
  return i < args.size() ? std::strtod(args[i].c_str(), nullptr) : 0;
}

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

}  // namespace

std::string Rs274Path() {
  if (Executable("/usr/bin/rs274")) return "/usr/bin/rs274";
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  // Empty PATH entries are skipped, so the current directory is not searched through them.
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && Executable(dir + "/rs274")) return dir + "/rs274";
  }
  return "";
}

std::vector<MachineMove> ParseCanon(const std::string& canon) {
  std::vector<MachineMove> moves;
  double to_inches = 1.0 / 25.4;  // the interpreter starts in millimetres
  double feed = 0;
  Point3 at;
  std::stringstream lines(canon);
  for (std::string line; std::getline(lines, line);) {
    std::string name;
    std::vector<std::string> args;
    if (!SplitCall(line, &name, &args)) continue;
    MachineMove m;
    m.source = line;
    m.from = at;
    m.to = at;
    if (name == "USE_LENGTH_UNITS") {
      // The factor applies to later calls only. The position already held is in inches and needs
      // no conversion.
      to_inches = line.find("CANON_UNITS_INCHES") != std::string::npos ? 1.0 : 1.0 / 25.4;
      continue;
    } else if (name == "SET_FEED_RATE") {
      // Converted with the units in force at this call: 254 mm per minute becomes 10 inches per
      // minute.
      feed = Number(args, 0) * to_inches;
      continue;
    } else if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED") {
      m.kind = name == "STRAIGHT_FEED" ? MachineMove::kFeed : MachineMove::kTraverse;
      m.to = {Number(args, 0) * to_inches, Number(args, 1) * to_inches, Number(args, 2) * to_inches};
    } else if (name == "ARC_FEED") {
      m.kind = MachineMove::kArc;
      // The end height comes last among the arguments used, after the end point, the centre and
      // the rotation, whose sign gives the direction.
      m.to = {Number(args, 0) * to_inches, Number(args, 1) * to_inches, Number(args, 5) * to_inches};
      m.cx = Number(args, 2) * to_inches;
      m.cy = Number(args, 3) * to_inches;
      m.clockwise = Number(args, 4) < 0;
    } else if (name == "START_SPINDLE_CLOCKWISE" || name == "START_SPINDLE_COUNTERCLOCKWISE") {
      m.kind = MachineMove::kSpindleOn;
    } else if (name == "STOP_SPINDLE_TURNING") {
      m.kind = MachineMove::kSpindleOff;
    } else if (name == "PROGRAM_STOP" || name == "OPTIONAL_PROGRAM_STOP" || name == "CHANGE_TOOL") {
      // A tool change counts as a stop for the operator, which the checker wants before a cut with
      // a new tool.
      m.kind = MachineMove::kStop;
    } else if (name == "PROGRAM_END") {
      m.kind = MachineMove::kEnd;
    } else {
      continue;
    }
    // Moves that go nowhere, such as spindle calls, keep the current position at both ends, so the
    // checker can read the tool's height from them.
    m.feed = feed;
    at = m.to;
    moves.push_back(m);
  }
  return moves;
}

// Writes its table, configuration and canon file under fixed names, so parallel runs need
// different work directories.
Rs274Run RunRs274(const std::string& rs274, const std::string& program, const std::string& work_dir) {
  const std::string table = work_dir + "/tool.tbl";
  const std::string ini = work_dir + "/rs274.ini";
  const std::string canon = work_dir + "/canon.txt";
  WriteWholeFile(table, "T1 P1 D0.2362 Z0 ;end mill\nT2 P2 D0.0394 Z0 ;v bit\n");
  WriteWholeFile(ini, "[EMCIO]\nTOOL_TABLE = " + table + "\n");
  Rs274Run run;
  // The interpreter keeps a tool table map in $HOME (~/.tool.mmap): each run
  // gets its own, so that runs in parallel do not share one.
  run.process = RunProcess("/usr/bin/env", {"HOME=" + work_dir, rs274, "-t", table, "-i", ini, "-g", program, canon});
  // Both streams are searched, and every line but the progress word "executing" counts as an
  // error.
  std::stringstream err(run.process.err + run.process.out);
  for (std::string line; std::getline(err, line);) {
    if (!line.empty() && line != "executing") run.errors.push_back(line);
  }
  // Parsed whatever the exit status was, so the caller must look at the errors and the process
  // result before relying on the moves.
  run.moves = ParseCanon(ReadWholeFile(canon));
  return run;
}
