// Configuring a COM port: its mode text (device ini [Port Setup] "commset",
// else the profile's "ports" entry, or a fixed mode), the handshake letter
// of the mode text, and the device ini's "handshaking" override.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/comm/line_state.h"

namespace transport {

// Settings modes (OpenComPort): kSettingsConfigured with the "handshaking"
// override, kSettingsTextOnly to build the mode text and stop, kSettingsFixed
// for "9600,e,8,2"; any other value the configured text without override.
inline constexpr int kSettingsConfigured = -1;
inline constexpr int kSettingsTextOnly = -2;
inline constexpr int kSettingsFixed = 2;

// Builds the mode text of a port ("COM1:9600,n,8,1"; port: a COM port id or
// port index 0-3, an LPT port id 128/129 or port index 4/5) for the
// settings mode and, for a COM port and a mode other than kSettingsTextOnly,
// applies it (ApplyCommMode; its failure is a notification) and with
// kSettingsConfigured the "handshaking" override; a line state the port
// refuses then shows "Port failed to Initialize" (OK/Cancel; Cancel sets the
// abort flag). Returns the mode text, without a handshake letter once applied.
std::string ConfigureCommPort(int port, int settings_mode);

// The line state of a mode text: binary, DTR and RTS handshake, no output
// flow control, XON 0x11 / XOFF 0x13 with limits 100 and 900, changed by a
// handshake letter in its fifth field (x XON/XOFF, p CTS+DSR, c CTS, d DSR),
// which is cut off the text. Returns the letter (lower case), 0 for none.
char ModeLineState(std::string& mode_text, comm::LineState* state);

// Applies a mode text to an open port: its line state (ModeLineState),
// write time-out 0 (50 ms with a handshake letter p, c or d) and read
// time-out 50 ms. Returns the port id, or -1 when the port refused the state.
int ApplyCommMode(int port_id, std::string& mode_text);

// The handshake letter of a mode text (lower case), or 0 when it has none.
// The text reads as: anything up to the first comma, then three single
// characters each followed by a comma, then the letter.
char HandshakeLetter(std::string_view mode_text);

// Applies a "handshaking" value (15 comma-separated unsigned numbers) to a
// line state and the port's time-outs. False, changing nothing, when fewer
// than 15 numbers are found.
bool ApplyHandshakingValue(int port_id, std::string_view value, comm::LineState* state);
// The same without a port: the time-outs (ms) are handed back.
bool ReadHandshakingValue(std::string_view value, comm::LineState* state, uint32_t* write_timeout,
                          uint32_t* read_timeout);

// The line state the device's COM port would get from its settings (as
// ConfigureCommPort with kSettingsConfigured gives it), for a terminal the
// job writes to directly: the mode text ([Port Setup] "commset", else the
// profile's "ports" entry of the device's COM port, else 9600,n,8,1) with its
// handshake letter, then the "handshaking" override. False, with the state
// untouched, when the device sets up no serial line (no "commset", and its
// port is not a COM port).
bool TerminalLineState(comm::LineState* state);

}  // namespace transport
