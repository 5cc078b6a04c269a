// HPGL jobs (an existing cutter or plotter file) read as a stream of host
// calls, one instruction at a time, so a job of any length is never held:
//
//   IN            initialise: pen up, absolute, at the origin
//   PU / PD       pen up / down, then a move or line to each point given
//   PA / PR       absolute / relative points from now on, then as PU/PD
//   SP n          pen n
//   CI r          circle of radius r around the current point
//   AA x,y,a      arc around x,y through a degrees (positive counter-clockwise)
//   AR dx,dy,a    the same with the centre relative to the current point
//   IP p1x,p1y,p2x,p2y   scaling points (plotter units)
//   SC xmin,xmax,ymin,ymax   user units from P1 to P2 from now on; SC alone ends it
//
// Instructions that change what is drawn but are not read (RO, IW, PE,
// polygons and fills, Béziers, other scalings) refuse the file.
// Instructions end at ';', at the next instruction's letters or at a line
// end; parameters are separated by commas or blanks. Every other
// instruction (and a device control sequence, ESC . x ... :) is skipped and
// counted; a label's text is skipped up to its terminator (ETX).
#pragma once

#include <string>

#include "pipeline/formats/design_stream.h"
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
  bool Scaling(bool points);
  bool SetScale();
  void ToCm(double* x, double* y, bool relative) const;
  bool InRange(double cm, const char* what);

  SourceBytes bytes_;
  std::string error_;
  long line_ = 1;
  int peeked_ = -2;
  std::string mnemonic_;        // of the instruction whose parameters are being read
  bool in_points_ = false;      // mnemonic_ takes pairs of points
  bool pen_down_ = false;
  bool relative_ = false;
  double x_ = 0, y_ = 0;        // cm: the current point
  double cm_per_unit_;
  // IP and SC: user units to plotter units, p = p1 + (u - min) * scale.
  bool have_ip_ = false, scaled_ = false;
  double p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0;
  double xmin_ = 0, xmax_ = 1, ymin_ = 0, ymax_ = 1;
  double scale_x_ = 1, scale_y_ = 1;
  long skipped_ = 0;
  long drawn_ = 0;              // commands that draw
  bool finished_ = false;
  char label_terminator_ = '\x03';
  // An instruction that gives several commands (a circle, an arc in
  // pieces) queues them here; Next hands them out in order.
  DesignCommand pending_[3];
  int pending_count_ = 0, pending_next_ = 0;
};
