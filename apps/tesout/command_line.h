// The tesout program's command line: each command is a row of a table
// (name, operands, options, run) and one parser reads every command's
// arguments from its row, so that its usage line, its --help and what it
// accepts come from the same place.
#pragma once

#include <map>
#include <string>
#include <vector>

// One option of a command.
struct CommandOption {
  const char* name;   // "--device"
  const char* value;  // the value's name in the usage ("N"); nullptr: a flag
  const char* help;   // what it does, for --help; '\n' continues on an indented line
  const char* needs;  // the problem when the value is missing or refused ("--device needs a device number")
  bool (*accepts)(const std::string& value) = nullptr;  // null: any value
  bool required = false;  // the command needs it ("dialogs needs --png DIR")
  // A flag that may carry a value as "--name=VALUE" (the value's name, as
  // "MARGIN_MM"); null: none.
  const char* inline_value = nullptr;
};

// What the parser read: the options given (a flag's value is "") and the
// operands in their order. An option given twice keeps its last value.
struct CommandArguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;

  bool Has(const char* name) const { return options.count(name) != 0; }
  // The option's value, else fallback.
  std::string Value(const char* name, const std::string& fallback = "") const;
};

struct Command {
  const char* name;      // "plot"
  const char* operands;  // the operands in the usage ("DESIGN"); "" none
  const char* summary;   // what the command does, the lines of --help after the usage
  std::vector<CommandOption> options;
  // Runs the command; returns the exit status: 0 done, 1 failed, 2 a usage
  // error. On 2 *error is the problem, shown with the command's usage; on 1
  // a non-empty *error is shown as one message line.
  int (*run)(const CommandArguments& arguments, std::string* error);
  // For a command with subcommands: its usage lines (each without "usage: "
  // and the indentation), in place of the one built from the options.
  std::vector<const char*> synopsis = {};
  // Arguments that read as numbers ("-2.5") are operands, not options.
  bool numbers_are_operands = false;
};

enum class ParseOutcome { kRun, kHelp, kProblem };

// Reads argv[0..argc) (the arguments after the command's name) against the
// command's options. "--help" or "-h" anywhere asks for the help; "-" alone
// is an operand. kProblem with *problem: an unknown option, a value missing
// or refused, a required option not given.
ParseOutcome ParseCommandLine(const Command& command, int argc, char* const* argv, CommandArguments* arguments,
                              std::string* problem);

// The command's usage lines: "tesout plot [--base DIR] ... DESIGN".
std::vector<std::string> CommandSynopsis(const Command& command);
// --help of a command: "usage: " and its synopsis, its summary and one line
// per option.
std::string CommandHelp(const Command& command);
