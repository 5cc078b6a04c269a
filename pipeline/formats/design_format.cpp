#include "pipeline/formats/design_format.h"

#include <cctype>
#include <cstdlib>

namespace {

DesignReadOptions g_options;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Skips a byte-order mark, blanks and line ends.
std::size_t SkipBlank(const std::string& s, std::size_t i) {
  if (i == 0 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool LooksLikeDxf(const std::string& head, std::size_t i) {
  // Group code 0 on its own line, then SECTION (or a comment, code 999).
  std::size_t end = head.find('\n', i);
  if (end == std::string::npos) return false;
  std::string code = head.substr(i, end - i);
  while (!code.empty() && (code.back() == '\r' || code.back() == ' ')) code.pop_back();
  if (code != "0" && code != "999") return false;
  std::size_t j = SkipBlank(head, end + 1);
  return code == "999" || head.compare(j, 7, "SECTION") == 0;
}

bool LooksLikeHpgl(const std::string& head, std::size_t i) {
  static const char* const kStarts[] = {"IN", "PU", "PD", "PA", "PR", "SP", "DF", "IP", "SC", "VS", "\x1b."};
  std::string two = Lower(head.substr(i, 2));
  for (const char* s : kStarts) {
    if (two == Lower(s)) return true;
  }
  return false;
}

}  // namespace

void SetDesignReadOptions(const DesignReadOptions& options) { g_options = options; }
const DesignReadOptions& CurrentDesignReadOptions() { return g_options; }

bool ParseDesignFormat(const std::string& name, DesignFormat* format) {
  std::string n = Lower(name);
  if (n == "svg") *format = DesignFormat::Svg;
  else if (n == "dxf") *format = DesignFormat::Dxf;
  else if (n == "hpgl" || n == "plt" || n == "hpg") *format = DesignFormat::Hpgl;
  else if (n == "tsd" || n == "text") *format = DesignFormat::Text;
  else return false;
  return true;
}

bool ParseLayerDepths(const std::string& text, std::map<std::string, double>* depths) {
  std::map<std::string, double> parsed;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    std::size_t equals = item.rfind('=');
    if (equals == std::string::npos || equals == 0) return false;
    std::string number = item.substr(equals + 1);
    char* stop = nullptr;
    double mm = std::strtod(number.c_str(), &stop);
    if (number.empty() || *stop != '\0' || !(mm >= 0 && mm <= 1000)) return false;
    parsed[item.substr(0, equals)] = mm / 10;
    start = end + 1;
  }
  *depths = std::move(parsed);
  return true;
}

bool ParseLengthUnit(const std::string& name, double* unit_cm) {
  std::string n = Lower(name);
  if (n == "mm") *unit_cm = 0.1;
  else if (n == "cm") *unit_cm = 1.0;
  else if (n == "m") *unit_cm = 100.0;
  else if (n == "in") *unit_cm = 2.54;
  else if (n == "ft") *unit_cm = 30.48;
  else return false;
  return true;
}

const char* DesignFormatName(DesignFormat format) {
  switch (format) {
    case DesignFormat::Svg: return "SVG";
    case DesignFormat::Dxf: return "DXF";
    case DesignFormat::Hpgl: return "HPGL";
    case DesignFormat::Text: return "text";
    case DesignFormat::Auto: break;
  }
  return "automatic";
}

DesignFormat FormatFromExtension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return DesignFormat::Auto;
  DesignFormat f = DesignFormat::Auto;
  return ParseDesignFormat(path.substr(dot + 1), &f) ? f : DesignFormat::Auto;
}

DesignFormat FormatFromContent(const std::string& head) {
  std::size_t i = SkipBlank(head, 0);
  if (head.compare(i, 5, "<?xml") == 0 || head.compare(i, 4, "<svg") == 0 || head.compare(i, 4, "<!--") == 0 ||
      head.compare(i, 9, "<!DOCTYPE") == 0) {
    return DesignFormat::Svg;
  }
  if (LooksLikeDxf(head, i)) return DesignFormat::Dxf;
  if (LooksLikeHpgl(head, i)) return DesignFormat::Hpgl;
  return DesignFormat::Text;
}
