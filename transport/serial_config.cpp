#include "transport/serial_config.h"

#include <termios.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "host/messages.h"
#include "host/host.h"
#include "platform/comm/termios_mapping.h"
#include "platform/ui/win_constants.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"
#include "transport/output_channel.h"
#include "transport/plot_head_data.h"

namespace transport {
namespace {

constexpr int kSettingTextSize = 50;
constexpr int kHandshakingValues = 15;
constexpr const char* kFixedMode = "9600,e,8,2";
constexpr const char* kDefaultMode = "9600,n,8,1";

// Event masks of the handshake letters.
constexpr uint32_t kEventCharReceived = 0x0001;
constexpr uint32_t kEventCts = 0x0008;
constexpr uint32_t kEventDsr = 0x0010;

// Port index 0-5 of a COM port id or index, an LPT port id or index; -1 otherwise.
int PortIndexOf(int port) {
  if (port >= 0 && port <= 5) return port;
  // The LPT ids follow each other as the indexes do: 128 becomes 4 and 129 becomes 5.
  if (port == kFirstLptPortId || port == kFirstLptPortId + 1) return port - kFirstLptPortId + kPortLpt1;
  return -1;
}

std::string ConfiguredSettings(const char* device_name, int settings_mode) {
  char commset[kSettingTextSize] = {};
  // Both negative modes try "commset" first. For other modes the buffer stays empty and the lookup
  // goes straight to the "ports" entry.
  if (settings_mode < 0) host::GetStringDevice("Port Setup", "commset", commset, sizeof commset);
  if (commset[0] != '\0') return commset;
  char profile[kSettingTextSize] = {};
  std::string key = std::string(device_name) + ":";
  if (host::GetStringHarlund("ports", key.c_str(), profile, sizeof profile) == 0 || profile[0] == '\0') {
    return kDefaultMode;
  }
  return profile;
}

// The "handshaking" override of the device ini, on a fresh state from the
// mode text: false when the ini has none. *valid is false (a notification
// told the user) when the value cannot be read; the state is then the mode
// text's alone.
bool HandshakingOverride(const std::string& mode_text, comm::LineState* state, bool* valid, uint32_t* write_timeout,
                         uint32_t* read_timeout) {
  char handshaking[kSettingTextSize] = {};
  host::GetStringDevice("Port Setup", "handshaking", handshaking, sizeof handshaking);
  if (handshaking[0] == '\0') return false;
  *state = comm::LineState{};
  BuildCommState(mode_text.c_str(), state);
  *valid = ReadHandshakingValue(handshaking, state, write_timeout, read_timeout);
  if (!*valid) ReportMessage(kMessageNotification, "(*v*)Invalid portsetting in .ini");
  return true;
}

// The override applied to the port; a line state the port refuses asks
// whether to go on.
void ApplyHandshakingOverride(int port_id, const std::string& mode_text) {
  comm::LineState state;
  bool valid = false;
  uint32_t write_timeout = 0, read_timeout = 0;
  if (!HandshakingOverride(mode_text, &state, &valid, &write_timeout, &read_timeout)) return;
  if (valid) {
    SetCommWriteTimeout(port_id, write_timeout);
    SetCommReadTimeout(port_id, read_timeout);
  }
  if (SetCommLineState(port_id, state) != 0) {
    int answer = host::TMessageBox(host::GetWindowHandle(1), "(*v*)Port failed to Initialize", "(*v*)COM Error",
                                   MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) SetAbort(1);
  }
}

// A nonzero handshake wins over off. With handshake 0, off 0 holds the line enabled and any other
// off disables it.
uint8_t DtrOrRtsControl(uint32_t handshake, uint32_t off) {
  if (handshake != 0) return comm::kLineHandshake;
  return off == 0 ? comm::kLineEnable : comm::kLineDisable;
}

}  // namespace

std::string ConfigureCommPort(int port, int settings_mode) {
  int index = PortIndexOf(port);
  if (index < 0) return "";
  const char* device_name = PortDeviceName(index);
  std::string mode_text = std::string(device_name) + ":";
  if (settings_mode == kSettingsFixed) {
    mode_text += kFixedMode;
  } else {
    mode_text += ConfiguredSettings(device_name, settings_mode);
  }
  // LPT ports leave here with their text, so the index used as port id below is 0 to 3.
  if (settings_mode == kSettingsTextOnly || index >= kPortLpt1) return mode_text;

  const int port_id = index;
  // The text is passed by reference and may come back shorter: "COM1:9600,n,8,1,x" returns as
  // "COM1:9600,n,8,1". The message, the override and the result use the shortened text. A failure
  // is reported but does not stop the override.
  if (ApplyCommMode(port_id, mode_text) < 0) {
    ReportMessage(kMessageNotification, "(*v*)Error in port setting: %s", mode_text.c_str());
  }
  if (settings_mode == kSettingsConfigured) ApplyHandshakingOverride(port_id, mode_text);
  return mode_text;
}

char HandshakeLetter(std::string_view text) {
  std::size_t comma = text.find(',');
  if (comma == 0 || comma == std::string_view::npos) return 0;
  std::size_t p = comma + 1;
  for (int field = 0; field < 3; ++field) {
    // Each field must be exactly one character. In "COM1:9600,n,8,1,x" the first comma is at 9, so
    // p moves from 10 to 12, 14 and then 16, the "x". A stop field of "1.5" breaks the pattern and
    // gives 0.
    if (p + 1 >= text.size() || text[p + 1] != ',') return 0;
    p += 2;
  }
  if (p >= text.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(text[p])));
}

char ModeLineState(std::string& mode_text, comm::LineState* state) {
  char letter = HandshakeLetter(mode_text);
  if (letter != 0) mode_text.resize(mode_text.size() >= 2 ? mode_text.size() - 2 : 0);
  BuildCommState(mode_text.c_str(), state);  // a text it cannot read leaves its fields as they are
  state->binary = true;
  state->cts_output_flow = false;
  state->dsr_output_flow = false;
  state->dtr_control = comm::kLineHandshake;
  state->rts_control = comm::kLineHandshake;
  state->xon_xoff_output = false;
  state->xon_xoff_input = false;
  state->null_strip = false;
  state->xon_char = 0x11;
  state->xoff_char = 0x13;
  state->xon_limit = 100;
  state->xoff_limit = 900;
  switch (letter) {
    case 'x':
      state->xon_xoff_output = state->xon_xoff_input = true;
      state->dtr_control = comm::kLineEnable;
      state->rts_control = comm::kLineEnable;
      break;
    case 'p':
      state->cts_output_flow = state->dsr_output_flow = true;
      break;
    case 'c':
      state->cts_output_flow = true;
      break;
    case 'd':
      state->dsr_output_flow = true;
      break;
    default:
      break;
  }
  return letter;
}

int ApplyCommMode(int port_id, std::string& mode_text) {
  comm::LineState state;
  char letter = ModeLineState(mode_text, &state);
  SetCommReadTimeout(port_id, 50);
  SetCommWriteTimeout(port_id, letter == 'p' || letter == 'c' || letter == 'd' ? 50 : 0);
  uint32_t event_mask = 0;
  switch (letter) {
    case 'x':
      event_mask = kEventCharReceived;
      break;
    case 'p':
      event_mask = kEventCts | kEventDsr;
      break;
    case 'c':
      event_mask = kEventCts;
      break;
    case 'd':
      event_mask = kEventDsr;
      break;
    default:
      break;
  }
  if (SetCommLineState(port_id, state) != 0) return -1;
  SetCommEventMask(port_id, event_mask);
  return port_id;
}

bool ApplyHandshakingValue(int port_id, std::string_view value, comm::LineState* state) {
  uint32_t write_timeout = 0, read_timeout = 0;
  if (!ReadHandshakingValue(value, state, &write_timeout, &read_timeout)) return false;
  SetCommWriteTimeout(port_id, write_timeout);
  SetCommReadTimeout(port_id, read_timeout);
  return true;
}

bool TerminalLineState(comm::LineState* state) {
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  const bool com_port = head.port >= kPortCom1 && head.port < kPortLpt1;
  char commset[kSettingTextSize] = {};
  host::GetStringDevice("Port Setup", "commset", commset, sizeof commset);
  if (commset[0] == '\0' && !com_port) return false;
  const char* device_name = PortDeviceName(com_port ? head.port : kPortCom1);
  std::string mode_text = std::string(device_name) + ":" + ConfiguredSettings(device_name, kSettingsConfigured);
  *state = comm::LineState{};
  ModeLineState(mode_text, state);
  bool valid = false;
  uint32_t write_timeout = 0, read_timeout = 0;
  HandshakingOverride(mode_text, state, &valid, &write_timeout, &read_timeout);
  return true;
}

bool ReadHandshakingValue(std::string_view value, comm::LineState* state, uint32_t* write_timeout,
                          uint32_t* read_timeout) {
  uint32_t v[kHandshakingValues + 1] = {};
  std::size_t p = 0;
  for (int i = 1; i <= kHandshakingValues; ++i) {
    if (i > 1) {
      if (p >= value.size() || value[p] != ',') return false;
      ++p;
    }
    while (p < value.size() && std::isspace(static_cast<unsigned char>(value[p]))) ++p;
    std::size_t start = p;
    uint64_t n = 0;
    while (p < value.size() && std::isdigit(static_cast<unsigned char>(value[p]))) {
      n = (n * 10 + static_cast<uint64_t>(value[p] - '0')) & 0xFFFFFFFFu;
      ++p;
    }
    if (p == start) return false;
    v[i] = static_cast<uint32_t>(n);
  }
  *write_timeout = v[2] & 0xFFFF;
  *read_timeout = v[3] & 0xFFFF;
  state->dtr_control = DtrOrRtsControl(v[6], v[4]);
  state->rts_control = DtrOrRtsControl(v[7], v[5]);
  state->cts_output_flow = (v[8] & 1) != 0;
  state->dsr_output_flow = (v[9] & 1) != 0;
  state->xon_char = static_cast<uint8_t>(v[10] & 0xFF);
  state->xoff_char = static_cast<uint8_t>(v[11] & 0xFF);
  state->xon_limit = static_cast<uint16_t>(v[12] & 0xFFFF);
  state->xoff_limit = static_cast<uint16_t>(v[13] & 0xFFFF);
  state->xon_xoff_input = (v[14] & 1) != 0;
  state->xon_xoff_output = (v[15] & 1) != 0;
  return true;
}

}  // namespace transport

extern "C" int TES_API TesSetTerminalLine(int fd) {
  comm::LineState state;
  if (!transport::TerminalLineState(&state)) return 0;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return -1;
  termios wanted = t;
  if (!comm::LineStateToTermios(state, &wanted)) {
    errno = EINVAL;
    return -1;
  }
  if (::tcsetattr(fd, TCSANOW, &wanted) != 0) return -1;
  // tcsetattr succeeds when any part of the request was applied: read back.
  termios got{};
  if (::tcgetattr(fd, &got) != 0) return -1;
  if (!comm::TermiosKeeps(wanted, got)) {
    errno = EINVAL;
    return -1;
  }
  return 1;
}
