#include "apps/tesout/command_line.h"

#include <cstdlib>

namespace {

const CommandOption* FindOption(const Command& command, const std::string& name) {
  for (const CommandOption& option : command.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

bool IsNumber(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

bool LooksLikeOption(const Command& command, const std::string& text) {
  if (text.size() < 2 || text[0] != '-') return false;
  return !(command.numbers_are_operands && IsNumber(text));
}

std::string OptionUsage(const CommandOption& option) {
  std::string text = option.name;
  if (option.value != nullptr) text += std::string(" ") + option.value;
  if (option.inline_value != nullptr) text += std::string("[=") + option.inline_value + "]";
  return text;
}

// "  --base DIR     the base directory", continuation lines indented below
// the text.
std::string OptionHelpLine(const CommandOption& option) {
  constexpr std::size_t kColumn = 15;
  std::string head = OptionUsage(option);
  std::string line = "  " + head + std::string(head.size() < kColumn ? kColumn - head.size() : 1, ' ');
  for (const char* c = option.help; *c != '\0'; ++c) {
    line += *c;
    if (*c == '\n') line += std::string(2 + kColumn, ' ');
  }
  return line + "\n";
}

}  // namespace

std::string CommandArguments::Value(const char* name, const std::string& fallback) const {
  auto found = options.find(name);
  return found != options.end() ? found->second : fallback;
}

ParseOutcome ParseCommandLine(const Command& command, int argc, char* const* argv, CommandArguments* arguments,
                              std::string* problem) {
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") return ParseOutcome::kHelp;
  }
  for (int i = 0; i < argc; ++i) {
    std::string text = argv[i];
    if (!LooksLikeOption(command, text)) {
      arguments->operands.push_back(text);
      continue;
    }
    const CommandOption* option = FindOption(command, text);
    std::string inline_value;
    std::size_t equals = text.find('=');
    if (option == nullptr && equals != std::string::npos) {
      option = FindOption(command, text.substr(0, equals));
      if (option != nullptr && option->inline_value == nullptr) option = nullptr;
      inline_value = text.substr(equals + 1);
    }
    if (option == nullptr) {
      *problem = "unknown option " + text;
      return ParseOutcome::kProblem;
    }
    std::string value;
    if (option->value != nullptr) {
      if (i + 1 >= argc || (option->accepts != nullptr && !option->accepts(argv[i + 1]))) {
        *problem = option->needs;
        return ParseOutcome::kProblem;
      }
      value = argv[++i];
    }
    if (option->inline_value != nullptr) value = inline_value;
    arguments->options[option->name] = value;
  }
  for (const CommandOption& option : command.options) {
    if (option.required && !arguments->Has(option.name)) {
      *problem = std::string(command.name) + " needs " + OptionUsage(option);
      return ParseOutcome::kProblem;
    }
  }
  return ParseOutcome::kRun;
}

std::vector<std::string> CommandSynopsis(const Command& command) {
  std::vector<std::string> lines;
  for (const char* line : command.synopsis) lines.push_back(std::string("tesout ") + command.name + " " + line);
  if (!lines.empty()) return lines;
  std::string line = std::string("tesout ") + command.name;
  for (const CommandOption& option : command.options) {
    line += option.required ? " " + OptionUsage(option) : " [" + OptionUsage(option) + "]";
  }
  if (*command.operands != '\0') line += std::string(" ") + command.operands;
  return {line};
}

std::string CommandHelp(const Command& command) {
  std::string help;
  for (const std::string& line : CommandSynopsis(command)) help += (help.empty() ? "usage: " : "       ") + line + "\n";
  help += command.summary;
  for (const CommandOption& option : command.options) help += OptionHelpLine(option);
  return help;
}
