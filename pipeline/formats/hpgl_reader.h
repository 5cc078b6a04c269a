// HPGL jobs (an existing cutter or plotter file) read as a stream of host
// calls, one instruction at a time, so a job of any length is never held:
//
//   IN            initialise: pen up, absolute, at the origin, the frame's defaults
//   PU / PD       pen up / down, then a move or line to each point given
//   PA / PR       absolute / relative points from now on, then as PU/PD
//   PE ...;       the encoded polyline of HP-GL/2: relative pairs drawn
//                 with the pen down, flags < (pen up for the next pair),
//                 = (the next pair absolute), > f (f fractional bits),
//                 : n (pen n) and 7 (7-bit mode); the pen stays as the last
//                 pair left it
//   SP n          pen n
//   CI r          circle of radius r around the current point
//   AA x,y,a      arc around x,y through a degrees (positive counter-clockwise)
//   AR dx,dy,a    the same with the centre relative to the current point
//   IP, SC, RO, IW   the scaling points, user units, rotation and input
//                 window (pipeline/formats/hpgl_frame.h); in a window only
//                 what lies inside is drawn
//
// Instructions that change what is drawn but are not read (polygons and
// fills, Béziers, three-point arcs, IR, other scalings) refuse the file.
// Instructions end at ';', at the next instruction's letters or at a line
// end; parameters are separated by commas or blanks. Every other
// instruction (and a device control sequence, ESC . x ... :) is skipped and
// counted; a label's text is skipped up to its terminator (ETX).
#pragma once

#include <string>

#include "pipeline/formats/design_stream.h"
#include "pipeline/formats/hpgl_frame.h"
#include "pipeline/formats/source_bytes.h"

class HpglReader : public DesignStream {
 public:
  static constexpr int kMaxNumberChars = 40;     // longer numbers are refused
  static constexpr long kMaxLabelBytes = 65536;  // a label without its terminator is refused

  // units_per_inch: plotter units per inch (1016 for HPGL).
  explicit HpglReader(double units_per_inch = 1016) : cm_per_unit_(2.54 / units_per_inch) {}

  // False with error() set when the design cannot be opened.
  bool Open(const std::string& path);
  bool Next(DesignCommand* command) override;
  const std::string& error() const override { return error_; }
  long line_number() const override { return line_; }
  std::string notice() const override;
  long skipped() const { return skipped_; }

 private:
  int Get();
  int Peek();
  bool StartInstruction();
  bool ReadNumber(double* value, bool* have);
  bool EndOfParameters();
  bool SkipParameters();
  bool SkipLabel();
  bool SkipDeviceControl();
  bool RunInstruction(DesignCommand* c, bool* has);
  bool ReadPoint(DesignCommand* c, bool* has);
  bool Circle();
  bool Arc(double cx, double cy, double degrees);
  bool Queue(DesignOp op, double x, double y, double cx = 0, double cy = 0, bool clockwise = false);
  bool Fail(const std::string& reason);
  bool Framing();
  bool ReadNumbers(double* v, int most, int* n);
  void ToCm(double* x, double* y, bool relative) const;
  bool InRange(double cm, const char* what);
  bool GoTo(bool down, double x, double y);
  bool ArcPiece(double x, double y, double cx, double cy, double a0, double sweep);
  bool AtEmitted(double x, double y) const;
  bool StartEllipse(double cx, double cy, double a0, double sweep, bool back_to_centre);
  bool NextEllipsePiece();
  // PE: one pair or pen at a time.
  bool ReadEncoded();
  bool ReadEncodedValue(int first, double* value);
  bool EncodedPair();
  SourceBytes bytes_;
  std::string error_;
  long line_ = 1;
  static constexpr int kNothingPeeked = -2;  // Next() gives -1 at the end
  int peeked_ = kNothingPeeked;
  std::string mnemonic_;        // of the instruction whose parameters are being read
  bool in_points_ = false;      // mnemonic_ takes pairs of points
  bool pen_down_ = false;
  bool relative_ = false;
  double x_ = 0, y_ = 0;        // cm: the current point
  double cm_per_unit_;
  HpglFrame frame_;
  bool windowed_ = false;
  HpglRect window_cm_;          // the input window, cm, when windowed_
  double ex_ = 0, ey_ = 0;      // cm: where the last command handed out ends
  bool emitted_ = false;
  bool detached_ = false;       // the current point is not where the last command ended
  // An arc in anisotropic user units: an ellipse on the plotter, drawn in
  // lines one at a time (user units; the centre is where a circle returns).
  bool in_ellipse_ = false, ellipse_back_ = false;
  double ellipse_cx_ = 0, ellipse_cy_ = 0, ellipse_r_ = 0, ellipse_a0_ = 0, ellipse_step_ = 0;
  int ellipse_next_ = 0, ellipse_count_ = 0;
  // The PE being read.
  bool in_encoded_ = false;
  bool seven_bit_ = false, next_up_ = false, next_absolute_ = false;
  double fraction_ = 1;         // encoded coordinates per current unit
  double pair_[2] = {0, 0};
  int pair_count_ = 0;
  long skipped_ = 0;
  long drawn_ = 0;              // commands that draw
  bool finished_ = false;
  char label_terminator_ = '\x03';
  // An instruction that gives several commands (a circle, an arc in
  // pieces) queues them here; Next hands them out in order.
  DesignCommand pending_[4 * kMaxArcPieces + 4];
  int pending_count_ = 0, pending_next_ = 0;
};
