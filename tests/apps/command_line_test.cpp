// tesout's table of commands and its one option parser: what each command
// accepts is what its usage shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/tesout/command_line.h"
#include "apps/tesout/commands.h"

namespace {

bool IsNumberOneToNine(const std::string& text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '9'; }

int RunNothing(const CommandArguments&, std::string*) { return 0; }

const Command kSample{"sample", "FILE", "A command for the parser.\n",
                      {{"--base", "DIR", "the base", "--base needs a directory"},
                       {"--level", "N", "a level from 1 to 9", "--level needs a number from 1 to 9", IsNumberOneToNine},
                       {"--quiet", nullptr, "say nothing", nullptr}},
                      RunNothing};

struct Parsed {
  ParseOutcome outcome;
  CommandArguments arguments;
  std::string problem;
};

Parsed Parse(const Command& command, std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  Parsed parsed{};
  parsed.outcome = ParseCommandLine(command, static_cast<int>(argv.size()), argv.data(), &parsed.arguments,
                                    &parsed.problem);
  return parsed;
}

TEST(CommandLineParser, OptionsValuesAndOperands) {
  Parsed p = Parse(kSample, {"a.tsd", "--level", "3", "--quiet", "-", "--base", "/b", "--level", "4"});
  ASSERT_EQ(p.outcome, ParseOutcome::kRun) << p.problem;
  EXPECT_EQ(p.arguments.operands, (std::vector<std::string>{"a.tsd", "-"}));
  EXPECT_EQ(p.arguments.Value("--level"), "4");  // the last one given
  EXPECT_EQ(p.arguments.Value("--base"), "/b");
  EXPECT_TRUE(p.arguments.Has("--quiet"));
  EXPECT_EQ(p.arguments.Value("--missing", "fallback"), "fallback");
}

TEST(CommandLineParser, Problems) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"--colour", "a"}, "unknown option --colour"},
      {{"a", "--level"}, "--level needs a number from 1 to 9"},
      {{"--level", "0", "a"}, "--level needs a number from 1 to 9"},
      {{"--base"}, "--base needs a directory"},
      {{"-5"}, "unknown option -5"},  // numbers are options here
  };
  Command required = kSample;
  required.options[0].required = true;
  Parsed missing = Parse(required, {"a"});
  EXPECT_EQ(missing.outcome, ParseOutcome::kProblem);
  EXPECT_EQ(missing.problem, "sample needs --base DIR");
  EXPECT_EQ(CommandSynopsis(required)[0], "tesout sample --base DIR [--level N] [--quiet] FILE");
  for (const Case& c : cases) {
    Parsed p = Parse(kSample, c.words);
    EXPECT_EQ(p.outcome, ParseOutcome::kProblem) << c.problem;
    EXPECT_EQ(p.problem, c.problem);
  }
}

TEST(CommandLineParser, HelpAnywhereAndNumbersAsOperands) {
  EXPECT_EQ(Parse(kSample, {"--colour", "--help"}).outcome, ParseOutcome::kHelp);
  EXPECT_EQ(Parse(kSample, {"a", "-h"}).outcome, ParseOutcome::kHelp);
  Command numbers = kSample;
  numbers.numbers_are_operands = true;
  Parsed p = Parse(numbers, {"line", "-1.5", "-2", "--level", "2"});
  ASSERT_EQ(p.outcome, ParseOutcome::kRun) << p.problem;
  EXPECT_EQ(p.arguments.operands, (std::vector<std::string>{"line", "-1.5", "-2"}));
}

TEST(CommandLineParser, HelpShowsTheUsageAndEveryOption) {
  EXPECT_EQ(CommandHelp(kSample),
            "usage: tesout sample [--base DIR] [--level N] [--quiet] FILE\n"
            "A command for the parser.\n"
            "  --base DIR     the base\n"
            "  --level N      a level from 1 to 9\n"
            "  --quiet        say nothing\n");
}

// Every option a command accepts is in its usage lines, and every command
// has a help text of its own.
TEST(TesoutCommands, UsageListsEveryOption) {
  ASSERT_FALSE(TesoutCommands().empty());
  for (const Command& command : TesoutCommands()) {
    SCOPED_TRACE(command.name);
    EXPECT_EQ(FindTesoutCommand(command.name), &command);
    std::string usage;
    for (const std::string& line : CommandSynopsis(command)) usage += line + "\n";
    for (const CommandOption& option : command.options) {
      EXPECT_NE(usage.find(std::string(option.required ? " " : "[") + option.name), std::string::npos)
          << option.name << "\n" << usage;
      EXPECT_NE(CommandHelp(command).find(std::string("  ") + option.name), std::string::npos) << option.name;
      EXPECT_TRUE(option.value == nullptr || option.needs != nullptr) << option.name;
    }
  }
  EXPECT_EQ(FindTesoutCommand("cut"), nullptr);
}

}  // namespace
