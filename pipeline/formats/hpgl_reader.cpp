#include "pipeline/formats/hpgl_reader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool StartsNumber(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

std::string ByteText(int c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", c & 0xff);
  return text;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool HpglReader::Open(const std::string& path) { return bytes_.Open(path, &error_); }

int HpglReader::Get() {
  int c = peeked_ != -2 ? peeked_ : bytes_.Next();
  peeked_ = -2;
  if (c == '\n') ++line_;
  return c;
}

int HpglReader::Peek() {
  if (peeked_ == -2) peeked_ = bytes_.Next();
  return peeked_;
}

bool HpglReader::Fail(const std::string& reason) {
  if (error_.empty()) {
    error_ = bytes_.path() + ":" + std::to_string(line_) + ": " + reason + " (byte " +
             std::to_string(bytes_.offset() - (peeked_ != -2 ? 1 : 0)) + ")";
  }
  return false;
}

bool HpglReader::InRange(double cm, const char* what) {
  if (std::isfinite(cm) && std::fabs(cm) <= DesignReader::kMaxLengthCm) return true;
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", cm);
  return Fail(std::string(what) + " " + text + " cm is beyond the 100 m a design may span");
}

// Reads the next parameter of the instruction: *have is false (and true is
// returned) when the parameters end at ';', an instruction's letter or the
// end of the file.
bool HpglReader::ReadNumber(double* value, bool* have) {
  *have = false;
  int c = Peek();
  while (IsBlank(c) || c == ',') {
    Get();
    c = Peek();
  }
  if (c == ';') {
    Get();
    return true;
  }
  if (c < 0 || IsLetter(c) || c == 0x1b) return bytes_.error().empty() || Fail(bytes_.error());
  if (!StartsNumber(c)) return Fail("byte " + ByteText(c) + " in the parameters of " + mnemonic_);
  char text[kMaxNumberChars + 1];
  int n = 0;
  while (StartsNumber(Peek())) {
    if (n == kMaxNumberChars) return Fail("a number of " + mnemonic_ + " is longer than 40 characters");
    text[n++] = static_cast<char>(Get());
  }
  text[n] = '\0';
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) {
    return Fail("\"" + std::string(text) + "\" is not a number (" + mnemonic_ + ")");
  }
  *value = v;
  *have = true;
  return true;
}

bool HpglReader::SkipParameters() {
  ++skipped_;
  for (;;) {
    int c = Peek();
    if (c < 0) return bytes_.error().empty() || Fail(bytes_.error());
    if (c == ';') {
      Get();
      return true;
    }
    if (IsLetter(c) || c == 0x1b) return true;
    Get();
    if (c == '"') {
      long n = 0;
      while ((c = Get()) != '"') {
        if (c < 0 || ++n > kMaxLabelBytes) return Fail("a quoted text of " + mnemonic_ + " does not end");
      }
    }
  }
}

bool HpglReader::SkipLabel() {
  ++skipped_;
  long n = 0;
  for (int c = Get(); c != label_terminator_; c = Get()) {
    if (c < 0 || ++n > kMaxLabelBytes) return Fail("a label (LB) does not end with its terminator");
  }
  return true;
}

// ESC . and a letter, with parameters up to ':' for those that take them.
bool HpglReader::SkipDeviceControl() {
  ++skipped_;
  if (Get() != '.') return Fail("an escape that is not a device control sequence (ESC .)");
  int kind = Get();
  if (kind < 0) return Fail("a device control sequence ends the file");
  for (int n = 0; n < 256; ++n) {
    int c = Peek();
    if (c == ':') {
      Get();
      return true;
    }
    if (!(StartsNumber(c) || c == ';' || IsBlank(c))) return true;
    Get();
  }
  return Fail("a device control sequence does not end");
}

// Reads the next instruction's two letters into mnemonic_; false at the
// end of the file (error_ empty) or on a byte that starts no instruction.
bool HpglReader::StartInstruction() {
  for (;;) {
    int c = Get();
    if (c < 0) return bytes_.error().empty() ? false : Fail(bytes_.error());
    if (IsBlank(c) || c == ';' || c == ',' || c == '\0') continue;
    if (c == 0x1b) {
      if (!SkipDeviceControl()) return false;
      continue;
    }
    if (!IsLetter(c)) return Fail("byte " + ByteText(c) + " where an instruction was expected");
    int d = Get();
    if (!IsLetter(d)) return Fail("\"" + std::string(1, static_cast<char>(c)) + "\" is not a two-letter instruction");
    mnemonic_.assign({static_cast<char>(std::toupper(c)), static_cast<char>(std::toupper(d))});
    return true;
  }
}

bool HpglReader::Queue(DesignOp op, double x, double y, double cx, double cy, bool clockwise) {
  if (!InRange(x, "X") || !InRange(y, "Y") || !InRange(cx, "centre X") || !InRange(cy, "centre Y")) return false;
  DesignCommand& c = pending_[pending_count_++];
  c = DesignCommand{};
  c.op = op;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.clockwise = clockwise;
  c.start_x = x_;
  c.start_y = y_;
  if (op == DesignOp::Line || op == DesignOp::Arc) ++drawn_;
  x_ = x;
  y_ = y;
  return true;
}

// One point of PU, PD, PA or PR: *has is false when the points ended.
bool HpglReader::ReadPoint(DesignCommand* c, bool* has) {
  *has = false;
  double x = 0, y = 0;
  bool have = false;
  if (!ReadNumber(&x, &have)) return false;
  if (!have) {
    in_points_ = false;
    return true;
  }
  if (!ReadNumber(&y, &have)) return false;
  if (!have) {
    // A lone coordinate is ignored, as plotters do.
    in_points_ = false;
    return true;
  }
  ToCm(&x, &y, relative_);
  if (relative_) {
    x += x_;
    y += y_;
  }
  pending_count_ = pending_next_ = 0;
  if (!Queue(pen_down_ ? DesignOp::Line : DesignOp::Move, x, y)) return false;
  *c = pending_[0];
  pending_count_ = 0;
  *has = true;
  return true;
}

// CI r: to the circle's start with the pen up, the whole circle, and back
// to the centre; the pen is where it was afterwards.
bool HpglReader::Circle() {
  double r = 0, chord = 0;
  bool have = false, have_chord = false;
  if (!ReadNumber(&r, &have)) return false;
  if (!have) return Fail("CI needs a radius");
  if (!ReadNumber(&chord, &have_chord)) return false;
  if (have_chord && !SkipParameters()) return false;
  if (have_chord) --skipped_;
  r *= cm_per_unit_ * (scaled_ ? std::fabs(scale_x_) : 1.0);
  double cx = x_, cy = y_;
  if (r == 0) return true;
  if (!InRange(cx + r, "X")) return false;
  return Queue(DesignOp::Move, cx + r, cy) && Queue(DesignOp::Arc, cx + r, cy, cx, cy, false) &&
         Queue(DesignOp::Move, cx, cy);
}

// AA/AR: from the current point around the centre through degrees
// (positive: counter-clockwise), in pieces of at most 180 degrees; with
// the pen up only the end point is reached.
bool HpglReader::Arc(double cx, double cy, double degrees) {
  degrees = std::fmax(-360.0, std::fmin(360.0, degrees));
  double r = std::hypot(x_ - cx, y_ - cy);
  if (r == 0 || degrees == 0) return true;
  double a0 = std::atan2(y_ - cy, x_ - cx);
  int pieces = static_cast<int>(std::ceil(std::fabs(degrees) / 180.0 - 1e-9));
  if (pieces < 1) pieces = 1;
  double step = degrees / pieces * kPi / 180.0;
  double end_x = cx + r * std::cos(a0 + pieces * step), end_y = cy + r * std::sin(a0 + pieces * step);
  if (!pen_down_) return Queue(DesignOp::Move, end_x, end_y);
  for (int i = 1; i <= pieces; ++i) {
    double a = a0 + i * step;
    double x = i == pieces ? end_x : cx + r * std::cos(a), y = i == pieces ? end_y : cy + r * std::sin(a);
    if (!Queue(DesignOp::Arc, x, y, cx, cy, degrees < 0)) return false;
  }
  return true;
}

// Carries out the instruction in mnemonic_, queueing what it draws.
bool HpglReader::RunInstruction(DesignCommand* c, bool* has) {
  *has = false;
  pending_count_ = pending_next_ = 0;
  const std::string& m = mnemonic_;
  if (m == "PU" || m == "PD" || m == "PA" || m == "PR") {
    if (m == "PU") pen_down_ = false;
    if (m == "PD") pen_down_ = true;
    if (m == "PA") relative_ = false;
    if (m == "PR") relative_ = true;
    in_points_ = true;
    return true;
  }
  if (m == "IN") {
    pen_down_ = relative_ = scaled_ = false;
    have_ip_ = false;
    x_ = y_ = 0;
    label_terminator_ = '\x03';
    return SkipParameters() && (--skipped_, true);
  }
  if (m == "SP") {
    double n = 0;
    bool have = false;
    if (!ReadNumber(&n, &have)) return false;
    if (have && (n != std::floor(n) || n < 0 || n > 2147483647.0)) return Fail("SP needs a pen number");
    if (have && !SkipParameters()) return false;
    if (have) --skipped_;
    *c = DesignCommand{};
    c->op = DesignOp::Pen;
    c->number = static_cast<int>(n);
    *has = true;
    return true;
  }
  if (m == "CI") return Circle();
  if (m == "AA" || m == "AR") {
    double v[3] = {0, 0, 0};
    for (double& value : v) {
      bool have = false;
      if (!ReadNumber(&value, &have)) return false;
      if (!have) return Fail(m + " needs a centre and an angle");
    }
    double cx = v[0], cy = v[1];
    ToCm(&cx, &cy, m == "AR");
    if (m == "AR") {
      cx += x_;
      cy += y_;
    }
    if (!InRange(cx, "centre X") || !InRange(cy, "centre Y")) return false;
    // A chord tolerance may follow; the host draws arcs within its own.
    return SkipParameters() && (--skipped_, true) && Arc(cx, cy, v[2]);
  }
  if (m == "IP" || m == "SC") return Scaling(m == "IP");
  // These change where or how the rest is drawn; skipping them would cut
  // something else than the file shows.
  if (m == "RO" || m == "IW" || m == "PE" || m == "IR" || m == "EA" || m == "ER" || m == "RA" || m == "RR" ||
      m == "EP" || m == "FP" || m == "PM" || m == "BZ" || m == "BR" || m == "AT" || m == "RT" || m == "CT" ||
      m == "SR") {
    return Fail("the instruction " + m + " changes what is drawn and is not read");
  }
  if (m == "LB") return SkipLabel();
  if (m == "DT") {
    ++skipped_;
    int t = Get();
    if (t < 0) return Fail("DT needs a terminator");
    if (t != ';') label_terminator_ = static_cast<char>(t);
    if (Peek() == ';') Get();
    return true;
  }
  return SkipParameters();
}

bool HpglReader::Next(DesignCommand* command) {
  if (!error_.empty() || finished_) return false;
  for (;;) {
    if (pending_next_ < pending_count_) {
      *command = pending_[pending_next_++];
      return true;
    }
    bool has = false;
    if (in_points_) {
      if (!ReadPoint(command, &has)) return false;
      if (has) return true;
      continue;
    }
    if (!StartInstruction()) break;
    if (!RunInstruction(command, &has)) return false;
    if (has) return true;
  }
  if (!error_.empty()) return false;
  finished_ = true;
  if (drawn_ == 0) error_ = bytes_.path() + ":" + std::to_string(line_) + ": the design draws nothing";
  return false;
}

std::string HpglReader::notice() const {
  if (skipped_ == 0) return {};
  return bytes_.path() + ": " + std::to_string(skipped_) + " HPGL instruction" + (skipped_ == 1 ? "" : "s") +
         " skipped (not a move, line, arc, circle or pen)";
}

// Plotter units (or user units while SC scales) to cm; a relative pair is
// a difference and takes no offset.
void HpglReader::ToCm(double* x, double* y, bool relative) const {
  if (scaled_) {
    *x = (relative ? 0 : p1x_ - scale_x_ * xmin_) + *x * scale_x_;
    *y = (relative ? 0 : p1y_ - scale_y_ * ymin_) + *y * scale_y_;
  }
  *x *= cm_per_unit_;
  *y *= cm_per_unit_;
}

// IP p1x,p1y[,p2x,p2y]: the scaling points in plotter units. SC xmin,xmax,
// ymin,ymax[,0]: user units from P1 to P2 (type 0, anisotropic); SC alone
// ends the scaling. Other scaling types are refused.
bool HpglReader::Scaling(bool points) {
  double v[5] = {0, 0, 0, 0, 0};
  int n = 0;
  for (; n < 5; ++n) {
    bool have = false;
    if (!ReadNumber(&v[n], &have)) return false;
    if (!have) break;
  }
  if (n == 5 && !SkipParameters()) return false;
  if (n == 5) --skipped_;
  if (points) {
    if (n != 0 && n != 2 && n != 4) return Fail("IP needs two or four numbers");
    if (n == 0) {
      have_ip_ = false;
      return true;
    }
    double w = p2x_ - p1x_, h = p2y_ - p1y_;
    p1x_ = v[0];
    p1y_ = v[1];
    p2x_ = n == 4 ? v[2] : v[0] + w;
    p2y_ = n == 4 ? v[3] : v[1] + h;
    have_ip_ = true;
    if (scaled_) return SetScale();
    return true;
  }
  if (n == 0) {
    scaled_ = false;
    return true;
  }
  if (n < 4 || (n == 5 && v[4] != 0)) return Fail("SC: only the scaling xmin,xmax,ymin,ymax (type 0) is read");
  if (!have_ip_) return Fail("SC without IP: the scaling points are the plotter's own and not known here");
  xmin_ = v[0];
  xmax_ = v[1];
  ymin_ = v[2];
  ymax_ = v[3];
  return SetScale();
}

bool HpglReader::SetScale() {
  if (xmax_ == xmin_ || ymax_ == ymin_) return Fail("SC with an empty range");
  scale_x_ = (p2x_ - p1x_) / (xmax_ - xmin_);
  scale_y_ = (p2y_ - p1y_) / (ymax_ - ymin_);
  if (!std::isfinite(scale_x_) || !std::isfinite(scale_y_)) return Fail("SC with a range too small to scale");
  scaled_ = true;
  return true;
}
