// A design converted from a document format (SVG, DXF) into host calls,
// handed out as a stream: converted whole (SVG), or a batch at a time as it
// is read (DXF, ConvertMore). Records are compact (48 bytes) and their
// number is capped, so no document can make the conversion unbounded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pipeline/formats/design_stream.h"

class ConvertedDesign : public DesignStream {
 public:
  static constexpr std::size_t kMaxCommands = 4000000;

  explicit ConvertedDesign(std::string path) : path_(std::move(path)) {}

  bool Next(DesignCommand* command) override;
  const std::string& error() const override { return error_; }
  long line_number() const override { return line_; }
  std::string notice() const override { return notice_; }

  // Adding, while converting. Each returns false (with the error set) when
  // a length lies beyond 100 m of the origin or the design has too many
  // commands. line: where in the file the command comes from.
  bool MoveTo(double x, double y, long line);
  bool LineTo(double x, double y, long line);
  // An arc from the current point to x, y around cx, cy.
  bool ArcTo(double x, double y, double cx, double cy, bool clockwise, long line);
  bool Line3dTo(double x, double y, double z, long line);
  // Layer of what follows, by name (a colour, a DXF layer): each new name
  // gets the next number from 1; nothing is added when the layer is the
  // current one. rgb: the layer's colour (0xRRGGBB) when the design gives
  // one, else -1; the first colour given for a name stays.
  bool Layer(const std::string& name, long line, int32_t rgb = -1);
  // Sets the error ("<file>:<line>: <reason>"; line 0: "<file>: <reason>")
  // and returns false.
  bool Fail(const std::string& reason, long line);
  // Sets an error that already names the file; returns false.
  bool FailWith(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }
  // Ends the conversion: false when nothing is drawn (the empty design);
  // why_nothing, when given, is added to that error (" (...)"), to say
  // what the design held instead.
  bool Finish(const std::string& why_nothing = "");
  void SetNotice(std::string notice) { notice_ = std::move(notice); }
  bool failed() const { return !error_.empty(); }
  double x() const { return x_; }
  double y() const { return y_; }
  // The commands converted and not handed out yet.
  std::size_t size() const { return records_.size() - next_; }

 protected:
  void SetPath(const std::string& path) { path_ = path; }
  // A design converted as it is read converts its next commands when those
  // before have been handed out; false when no more will come (after the
  // last of them, or on an error).
  virtual bool ConvertMore() { return false; }

 private:
  struct Record {
    DesignOp op;
    bool clockwise;
    int32_t number;   // layer number
    int32_t line;
    double x, y;      // cm
    double cx, cy;    // cm: arc centre; cx is Z of a 3-D line
  };
  bool Add(const Record& r);
  bool Length(double v, long line);

  std::string path_;
  std::vector<Record> records_;
  std::map<std::string, int> layers_;
  std::vector<std::string> layer_names_;  // by number - 1
  std::vector<int32_t> layer_colours_;    // by number - 1: 0xRRGGBB, -1: none
  int current_layer_ = 0;
  std::size_t next_ = 0;
  std::size_t count_ = 0;           // commands converted in all
  bool converted_ = false;          // ConvertMore said no more will come
  double x_ = 0, y_ = 0;            // cm: the current point while converting
  double play_x_ = 0, play_y_ = 0;  // cm: while handing out
  long drawn_ = 0;
  long line_ = 0;
  std::string error_, notice_;
};
