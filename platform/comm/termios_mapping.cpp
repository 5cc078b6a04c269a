/*
 * Translates a line state into termios settings and back, using one speed table searched in either
 * direction. A caller changes a port by passing its current settings through LineStateToTermios,
 * applying them, reading them back and comparing the two with TermiosKeeps. The two decided-flag
 * masks are shared by the translation and the comparison, so a flag added to the translation must
 * be added to its mask as well.
 */
#include "platform/comm/termios_mapping.h"

#include <cstddef>

namespace comm {
namespace {

struct SpeedEntry {
  uint32_t baud;
  speed_t speed;
};

constexpr SpeedEntry kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// The flags of each termios word that a line state decides.
constexpr tcflag_t kDecidedCflag = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CLOCAL | CREAD;
// IXANY is in the mask but is not set from any line state: the translation always switches it off,
// and TermiosKeeps rejects a port that leaves it on.
constexpr tcflag_t kDecidedIflag = IXON | IXOFF | IXANY | INPCK;

tcflag_t SizeFlag(uint8_t byte_size) {
  switch (byte_size) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

speed_t SpeedOfBaud(uint32_t baud_rate) {
  for (const SpeedEntry& e : kSpeeds) {
    if (e.baud == baud_rate) return e.speed;
  }
  // B0 serves as the not-found mark because termios uses it for hanging up, not for a rate. A baud
  // rate of 0 is not in the table either, so LineStateToTermios refuses it.
  return B0;
}

uint32_t BaudOfSpeed(speed_t speed) {
  for (const SpeedEntry& e : kSpeeds) {
    if (e.speed == speed) return e.baud;
  }
  return 0;
}

// All checks come before the first write to t, so a false return leaves t unchanged. Bits that are
// neither decided here nor part of raw mode keep the value the caller passed in.
bool LineStateToTermios(const LineState& state, termios* t) {
  speed_t speed = SpeedOfBaud(state.baud_rate);
  if (speed == B0) return false;
  if (state.byte_size < 5 || state.byte_size > 8) return false;
  if (state.stop_bits > kStopTwo || state.parity > kParitySpace) return false;
  // 1.5 stop bits exist only with 5 data bits, 2 stop bits only with more.
  if (state.stop_bits == kStopOneAndHalf && state.byte_size != 5) return false;
  if (state.stop_bits == kStopTwo && state.byte_size == 5) return false;

  // A raw binary line: no translation, echo, signals or line editing.
  t->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL | IGNPAR);
  t->c_oflag &= ~OPOST;
  t->c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // With VMIN and VTIME both 0 the driver never waits for input, which leaves the time-outs to the
  // caller's own polling.
  t->c_cc[VMIN] = 0;
  t->c_cc[VTIME] = 0;

  t->c_cflag &= ~kDecidedCflag;
  t->c_cflag |= CLOCAL | CREAD | SizeFlag(state.byte_size);
  // One flag stands for both longer stop lengths; the data size tells them apart. With CSTOPB set,
  // 5 data bits read back as 1.5 stop bits and 8 data bits as 2.
  if (state.stop_bits != kStopOne) t->c_cflag |= CSTOPB;
  switch (state.parity) {
    case kParityOdd: t->c_cflag |= PARENB | PARODD; break;
    case kParityEven: t->c_cflag |= PARENB; break;
    case kParityMark: t->c_cflag |= PARENB | PARODD | CMSPAR; break;
    case kParitySpace: t->c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (state.cts_output_flow) t->c_cflag |= CRTSCTS;

  t->c_iflag &= ~kDecidedIflag;
  if (state.parity_check) t->c_iflag |= INPCK;
  if (state.xon_xoff_output) t->c_iflag |= IXON;
  if (state.xon_xoff_input) t->c_iflag |= IXOFF;
  t->c_cc[VSTART] = static_cast<cc_t>(state.xon_char);
  t->c_cc[VSTOP] = static_cast<cc_t>(state.xoff_char);

  cfsetispeed(t, speed);
  cfsetospeed(t, speed);
  return true;
}

// Fields that termios cannot hold are left alone, so the caller fills them in first, as
// GetLineState does from its last applied state. A speed missing from the table gives a baud rate
// of 0.
void TermiosToLineState(const termios& t, LineState* state) {
  state->baud_rate = BaudOfSpeed(cfgetospeed(&t));
  switch (t.c_cflag & CSIZE) {
    case CS5: state->byte_size = 5; break;
    case CS6: state->byte_size = 6; break;
    case CS7: state->byte_size = 7; break;
    default: state->byte_size = 8; break;
  }
  if (t.c_cflag & CSTOPB) {
    state->stop_bits = state->byte_size == 5 ? kStopOneAndHalf : kStopTwo;
  } else {
    state->stop_bits = kStopOne;
  }
  if (!(t.c_cflag & PARENB)) {
    state->parity = kParityNone;
  } else if (t.c_cflag & CMSPAR) {
    state->parity = (t.c_cflag & PARODD) ? kParityMark : kParitySpace;
  } else {
    state->parity = (t.c_cflag & PARODD) ? kParityOdd : kParityEven;
  }
  state->binary = !(t.c_oflag & OPOST) && !(t.c_lflag & ICANON);
  state->parity_check = (t.c_iflag & INPCK) != 0;
  state->cts_output_flow = (t.c_cflag & CRTSCTS) != 0;
  state->xon_xoff_output = (t.c_iflag & IXON) != 0;
  state->xon_xoff_input = (t.c_iflag & IXOFF) != 0;
  state->xon_char = t.c_cc[VSTART];
  state->xoff_char = t.c_cc[VSTOP];
}

bool TermiosKeeps(const termios& wanted, const termios& got) {
  if ((wanted.c_cflag & kDecidedCflag) != (got.c_cflag & kDecidedCflag)) return false;
  if ((wanted.c_iflag & kDecidedIflag) != (got.c_iflag & kDecidedIflag)) return false;
  if (wanted.c_cc[VSTART] != got.c_cc[VSTART] || wanted.c_cc[VSTOP] != got.c_cc[VSTOP]) return false;
  if (cfgetospeed(&wanted) != cfgetospeed(&got) || cfgetispeed(&wanted) != cfgetispeed(&got)) return false;
  return (got.c_oflag & OPOST) == 0 && (got.c_lflag & ICANON) == 0;
}

}  // namespace comm
