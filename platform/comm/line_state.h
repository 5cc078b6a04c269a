// The settings of a serial line as the comm interface speaks of them (the
// device control block): speed and data format, flow control in both
// directions, modem-line control and the XON/XOFF characters and limits;
// and the read and write time-outs of a port.
#pragma once

#include <cstdint>

namespace comm {

// Parity values.
inline constexpr uint8_t kParityNone = 0;
inline constexpr uint8_t kParityOdd = 1;
inline constexpr uint8_t kParityEven = 2;
inline constexpr uint8_t kParityMark = 3;
inline constexpr uint8_t kParitySpace = 4;

// Stop-bit values.
inline constexpr uint8_t kStopOne = 0;
inline constexpr uint8_t kStopOneAndHalf = 1;
inline constexpr uint8_t kStopTwo = 2;

// DTR and RTS control values.
inline constexpr uint8_t kLineDisable = 0;    // line held low
inline constexpr uint8_t kLineEnable = 1;     // line held high
inline constexpr uint8_t kLineHandshake = 2;  // input flow control on the line
inline constexpr uint8_t kLineToggle = 3;     // RTS only: high while sending

struct LineState {
  uint32_t baud_rate = 0;  // bits per second
  uint8_t byte_size = 0;   // data bits, 5-8
  uint8_t parity = kParityNone;
  uint8_t stop_bits = kStopOne;
  bool binary = false;
  bool parity_check = false;
  bool cts_output_flow = false;   // output waits for CTS
  bool dsr_output_flow = false;   // output waits for DSR
  uint8_t dtr_control = kLineDisable;
  bool dsr_sensitivity = false;   // input ignored while DSR is low
  bool continue_on_xoff = false;  // keep sending after an XOFF was sent
  bool xon_xoff_output = false;   // output obeys XON/XOFF from the device
  bool xon_xoff_input = false;    // XON/XOFF sent to the device
  bool error_char_replace = false;
  bool null_strip = false;
  uint8_t rts_control = kLineDisable;
  bool abort_on_error = false;
  uint16_t xon_limit = 0;   // bytes in the input queue before XON is sent
  uint16_t xoff_limit = 0;  // free bytes in the input queue before XOFF is sent
  uint8_t xon_char = 0;
  uint8_t xoff_char = 0;
  uint8_t error_char = 0;
  uint8_t eof_char = 0;
  uint8_t event_char = 0;

  bool operator==(const LineState&) const = default;
};

// Read and write time-outs of a port, in milliseconds. A read waits at most
// read_multiplier * count + read_constant in all (no limit when both are 0)
// and at most read_interval between two bytes (0: no interval limit); an
// interval of kReadReturnAtOnce with both others 0 returns what has arrived.
// A write waits at most write_multiplier * count + write_constant (no limit
// when both are 0) for the line to take the bytes.
inline constexpr uint32_t kReadReturnAtOnce = 0xFFFFFFFFu;

struct Timeouts {
  uint32_t read_interval = kReadReturnAtOnce;
  uint32_t read_multiplier = 0;
  uint32_t read_constant = 0;
  uint32_t write_multiplier = 0;
  uint32_t write_constant = 0;

  bool operator==(const Timeouts&) const = default;
};

}  // namespace comm
