/*
 * Turns a MODE-style text into line settings. ParseModeText strips a leading device name, then
 * picks a parser by whether an equals sign occurs: comma fields by position, or key=value tokens.
 * Both hand single fields to small readers that write their result only on success, and the first
 * failure ends the parse. The parsers fill a copy, which replaces the caller's state only at the
 * end.
 */
#include "platform/comm/mode_text.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/trim_space.h"

namespace comm {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool ReadUnsigned(std::string_view s, uint32_t* value) {
  // Nine digits give at most 999999999, which fits in 32 bits, so the multiplication below cannot
  // wrap.
  if (s.empty() || s.size() > 9) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  *value = v;
  return true;
}

// A device name at the start ("COM1:", "LPT2 ") is skipped.
std::string_view SkipDeviceName(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  std::size_t letters = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // A name counts only as letters, then digits, then a colon or blank: "COM1:96,n" leaves "96,n".
  // A text such as "baud=96" has no digits right after its letters and comes back whole.
  if (letters == 0 || i == letters || i >= s.size()) return s;
  if (s[i] == ':') return s.substr(i + 1);
  if (std::isspace(static_cast<unsigned char>(s[i]))) return s.substr(i + 1);
  return s;
}

bool ReadBaud(std::string_view s, uint32_t* baud) {
  uint32_t v = 0;
  if (!ReadUnsigned(s, &v) || v == 0) return false;
  // The length of the text decides, not the value: "96" becomes 9600 but "096" stays 96. Two-digit
  // numbers outside the table, such as "50", are taken literally.
  if (s.size() == 2) {
    switch (v) {
      case 11: v = 110; break;
      case 15: v = 150; break;
      case 30: v = 300; break;
      case 60: v = 600; break;
      case 12: v = 1200; break;
      case 24: v = 2400; break;
      case 48: v = 4800; break;
      case 96: v = 9600; break;
      case 19: v = 19200; break;
      default: break;
    }
  }
  *baud = v;
  return true;
}

bool ReadParity(std::string_view s, uint8_t* parity) {
  if (s.size() != 1) return false;
  switch (std::tolower(static_cast<unsigned char>(s[0]))) {
    case 'n': *parity = kParityNone; return true;
    case 'o': *parity = kParityOdd; return true;
    case 'e': *parity = kParityEven; return true;
    case 'm': *parity = kParityMark; return true;
    case 's': *parity = kParitySpace; return true;
    default: return false;
  }
}

bool ReadDataBits(std::string_view s, uint8_t* size) {
  uint32_t v = 0;
  if (!ReadUnsigned(s, &v) || v < 5 || v > 8) return false;
  *size = static_cast<uint8_t>(v);
  return true;
}

bool ReadStopBits(std::string_view s, uint8_t* stop) {
  if (s == "1") *stop = kStopOne;
  else if (s == "1.5") *stop = kStopOneAndHalf;
  else if (s == "2") *stop = kStopTwo;
  else return false;
  return true;
}

bool ReadOnOff(std::string_view s, bool* on) {
  if (EqualsNoCase(s, "on")) *on = true;
  else if (EqualsNoCase(s, "off")) *on = false;
  else return false;
  return true;
}

bool ReadLineControl(std::string_view s, bool toggle_allowed, uint8_t* control) {
  if (EqualsNoCase(s, "on")) *control = kLineEnable;
  else if (EqualsNoCase(s, "off")) *control = kLineDisable;
  else if (EqualsNoCase(s, "hs")) *control = kLineHandshake;
  else if (toggle_allowed && EqualsNoCase(s, "tg")) *control = kLineToggle;
  else return false;
  return true;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The tail is pushed even when empty, so there is at least one part and a caller may use the
  // first unchecked. "9600,,8" gives "9600", "" and "8", which keeps later fields in position.
  for (;;) {
    std::size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

void SetHandshake(char letter, LineState* state) {
  // Flow control is reset first, since the state comes from the caller and may carry an earlier
  // handshake. A letter other than x or p, or the zero for none, keeps this plain setting.
  state->xon_xoff_output = state->xon_xoff_input = false;
  state->cts_output_flow = state->dsr_output_flow = false;
  state->dtr_control = kLineEnable;
  state->rts_control = kLineEnable;
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'x':
      state->xon_xoff_output = state->xon_xoff_input = true;
      break;
    case 'p':
      state->cts_output_flow = state->dsr_output_flow = true;
      state->dtr_control = kLineHandshake;
      state->rts_control = kLineHandshake;
      break;
    default:
      break;
  }
}

bool ParseCommaForm(std::string_view text, LineState* state) {
  std::vector<std::string_view> fields = Split(text, ',');
  if (fields.size() > 5) return false;
  for (std::string_view& f : fields) f = TrimSpace(f);
  // The baud rate has no default, and it is read first because the stop-bit default depends on it:
  // "110" alone gives two stop bits, "96" one.
  if (!ReadBaud(fields[0], &state->baud_rate)) return false;
  state->parity = kParityEven;
  state->byte_size = 7;
  state->stop_bits = state->baud_rate == 110 ? kStopTwo : kStopOne;
  if (fields.size() > 1 && !fields[1].empty() && !ReadParity(fields[1], &state->parity)) return false;
  if (fields.size() > 2 && !fields[2].empty() && !ReadDataBits(fields[2], &state->byte_size)) return false;
  if (fields.size() > 3 && !fields[3].empty() && !ReadStopBits(fields[3], &state->stop_bits)) return false;
  char letter = fields.size() > 4 && !fields[4].empty() ? fields[4][0] : '\0';
  SetHandshake(letter, state);
  return true;
}

bool ParseKeyForm(std::string_view text, LineState* state) {
  std::size_t i = 0;
  // Tokens end at white space, so "baud = 96" fails at the token "baud", which has no equals sign.
  // A key given twice keeps the last value.
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty()) break;
    std::size_t eq = token.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = token.substr(0, eq);
    std::string_view value = token.substr(eq + 1);
    bool on = false;
    bool ok = false;
    // The xon, odsr, octs and idsr branches set ok inside their condition. With a bad value the
    // condition is false, the chain runs on without matching another key, and ok stays false, as
    // for an unknown key. The value of "to" is checked but stored nowhere.
    if (EqualsNoCase(key, "baud")) ok = ReadBaud(value, &state->baud_rate);
    else if (EqualsNoCase(key, "parity")) ok = ReadParity(value, &state->parity);
    else if (EqualsNoCase(key, "data")) ok = ReadDataBits(value, &state->byte_size);
    else if (EqualsNoCase(key, "stop")) ok = ReadStopBits(value, &state->stop_bits);
    else if (EqualsNoCase(key, "to")) ok = ReadOnOff(value, &on);
    else if (EqualsNoCase(key, "xon") && (ok = ReadOnOff(value, &on))) state->xon_xoff_output = state->xon_xoff_input = on;
    else if (EqualsNoCase(key, "odsr") && (ok = ReadOnOff(value, &on))) state->dsr_output_flow = on;
    else if (EqualsNoCase(key, "octs") && (ok = ReadOnOff(value, &on))) state->cts_output_flow = on;
    else if (EqualsNoCase(key, "idsr") && (ok = ReadOnOff(value, &on))) state->dsr_sensitivity = on;
    else if (EqualsNoCase(key, "dtr")) ok = ReadLineControl(value, false, &state->dtr_control);
    else if (EqualsNoCase(key, "rts")) ok = ReadLineControl(value, true, &state->rts_control);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ParseModeText(std::string_view text, LineState* state) {
  // The first trim puts the device name at index 0, where the skip looks for it; the second drops
  // blanks after the colon. "COM1:" alone leaves nothing and fails.
  std::string_view settings = TrimSpace(SkipDeviceName(TrimSpace(text)));
  if (settings.empty()) return false;
  // Parsed into a copy: a text that fails half way changes nothing, so its
  // caller applies no half-read setting and hears of the bad text.
  LineState parsed = *state;
  bool ok = settings.find('=') != std::string_view::npos ? ParseKeyForm(settings, &parsed)
                                                         : ParseCommaForm(settings, &parsed);
  if (!ok) return false;
  parsed.binary = true;
  // Taken from the final parity, so a key text that names no parity follows the one already in the
  // state.
  parsed.parity_check = parsed.parity != kParityNone;
  *state = parsed;
  return true;
}

}  // namespace comm
