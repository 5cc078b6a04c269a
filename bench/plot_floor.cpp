// The floor of a whole `tesout plot` job on a bench design: a hand-written
// program that writes the same bytes as the job, with nothing a real job
// needs beyond that (no settings, no checks, no templates, no pipeline).
//
//   bench_plot_floor DEVICE design PATH OUT   reads the text design twice, as
//                                             the job does: once for its
//                                             extent, once to send it
//   bench_plot_floor DEVICE points LINES OUT  regenerates the bench design's
//                                             points instead (no reading)
//
// DEVICE is hpgl or gcode (the bench devices). Only what bench_design
// writes is understood: comments, "units cm", "move X Y" and "line X Y".
// Exits 0, or 1 with a message on stderr.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_devices.h"
#include "bench/buffered_file.h"
#include "bench/number_format.h"
#include "bench/segments.h"

namespace {

constexpr double kMilsPerCm = 393.7;

// What the job's first pass measures: the extent of what is drawn (every
// line with the point it starts from).
struct Extent {
  bool empty = true;
  double min_x = 0, min_y = 0;
  void Add(double x, double y) {
    if (empty || x < min_x) min_x = x;
    if (empty || y < min_y) min_y = y;
    empty = false;
  }
};

// The text design in 64 KiB reads, line by line, parsed by hand.
class DesignLines {
 public:
  explicit DesignLines(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
  ~DesignLines() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // The next move or line; false at the end or on a line it does not know.
  bool Next(Primitive* p);
  bool failed() const { return failed_; }

 private:
  bool Fill();
  bool LineEnd(const char** begin, const char** end);
  static bool Number(const char** at, const char* end, double* v);

  int fd_ = -1;
  bool failed_ = false;
  char buffer_[65536 + 4096];
  std::size_t begin_ = 0, end_ = 0;
};

bool DesignLines::Fill() {
  std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  ssize_t n = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
  if (n <= 0) return false;
  end_ += static_cast<std::size_t>(n);
  return true;
}

// The next whole line (without its newline); false at the end.
bool DesignLines::LineEnd(const char** begin, const char** end) {
  for (;;) {
    const void* nl = std::memchr(buffer_ + begin_, '\n', end_ - begin_);
    if (nl != nullptr) {
      *begin = buffer_ + begin_;
      *end = static_cast<const char*>(nl);
      begin_ = static_cast<std::size_t>(*end - buffer_) + 1;
      return true;
    }
    if (!Fill()) {
      if (begin_ == end_) return false;
      *begin = buffer_ + begin_;  // a last line without a newline
      *end = buffer_ + end_;
      begin_ = end_;
      return true;
    }
  }
}

// A decimal with up to 15 digits: the nearest double, as the reader's.
bool DesignLines::Number(const char** at, const char* end, double* v) {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = *at;
  while (p < end && *p == ' ') ++p;
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  int64_t digits = 0;
  int count = 0, decimals = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p, ++count) digits = digits * 10 + (*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++count, ++decimals) digits = digits * 10 + (*p - '0');
  }
  if (count == 0 || count > 15) return false;
  *v = static_cast<double>(negative ? -digits : digits) / kPowers[decimals];
  *at = p;
  return true;
}

bool DesignLines::Next(Primitive* p) {
  const char *begin, *end;
  while (LineEnd(&begin, &end)) {
    if (begin == end || *begin == '#') continue;
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length == 8 && std::memcmp(begin, "units cm", 8) == 0) continue;
    if (length < 5 || (std::memcmp(begin, "move ", 5) != 0 && std::memcmp(begin, "line ", 5) != 0)) break;
    p->move = begin[0] == 'm';
    const char* at = begin + 5;
    if (!Number(&at, end, &p->x) || !Number(&at, end, &p->y) || at != end) break;
    return true;
  }
  failed_ = begin_ != end_;
  return false;
}

// The job's output: plotter units of each placed point, pen-up moves
// buffered until a line follows, each command written by hand.
class FloorOutput {
 public:
  FloorOutput(const BenchDevice& device, const Extent& extent)
      : device_(device), extent_(extent), scale_(device.resolution * 0.001), line_(device.label_start) {}
  bool Open(const char* path) { return file_.Open(path); }
  void Take(const Primitive& p) {
    int32_t x = Units(p.x - extent_.min_x), y = Units(p.y - extent_.min_y);
    if (p.move) {
      pending_ = true;
      pending_x_ = x;
      pending_y_ = y;
      return;
    }
    if (pending_) Command(true, pending_x_, pending_y_);
    pending_ = false;
    Command(false, x, y);
  }
  bool Close() { return file_.Close(); }

 private:
  int32_t Units(double cm) const { return static_cast<int32_t>(std::floor(cm * kMilsPerCm * scale_ + 0.5)); }
  void Command(bool up, int32_t x, int32_t y) {
    char* at = file_.Reserve(128);
    char* p = at;
    if (device_.label_format[0] != '\0') {
      *p++ = 'N';  // the bench labels are «N%d »
      p = AppendInt(p, line_);
      *p++ = ' ';
      line_ += device_.label_increment;
    }
    p = AppendText(p, up ? device_.up_prefix : device_.down_prefix);
    p = AppendFixed(p, x, device_.decimals);
    p = AppendText(p, device_.middle);
    p = AppendFixed(p, y, device_.decimals);
    p = AppendText(p, device_.end);
    file_.Commit(static_cast<std::size_t>(p - at));
  }

  const BenchDevice& device_;
  const Extent& extent_;
  double scale_;  // plotter units per mil
  int line_;
  bool pending_ = false;
  int32_t pending_x_ = 0, pending_y_ = 0;
  BufferedFile file_;
};

// Every point of a design with its previous one measured: lines with their
// start, moves only as a start.
template <typename Source>
bool Measure(Source&& next, Extent* extent) {
  Primitive p{};
  double x = 0, y = 0;
  while (next(&p)) {
    if (!p.move) {
      extent->Add(x, y);
      extent->Add(p.x, p.y);
    }
    x = p.x;
    y = p.y;
  }
  return !extent->empty;
}

int Fail(const char* what) {
  std::fprintf(stderr, "bench_plot_floor: %s\n", what);
  return 1;
}

int RunOnDesign(const BenchDevice& device, const char* path, const char* out) {
  Extent extent;
  {
    DesignLines first(path);
    if (!first.ok()) return Fail("cannot open the design");
    if (!Measure([&](Primitive* p) { return first.Next(p); }, &extent) || first.failed()) {
      return Fail("the design is not a bench design");
    }
  }
  DesignLines second(path);
  FloorOutput output(device, extent);
  if (!second.ok() || !output.Open(out)) return Fail("cannot open the design or the output");
  Primitive p{};
  while (second.Next(&p)) output.Take(p);
  if (second.failed()) return Fail("the design is not a bench design");
  return output.Close() ? 0 : Fail("write failed");
}

int RunOnPoints(const BenchDevice& device, unsigned long long lines, const char* out) {
  unsigned long long count = (lines + kLinesPerPolyline - 1) / kLinesPerPolyline * (kLinesPerPolyline + 1);
  auto source = [count](SegmentSource* s, unsigned long long* left) {
    return [s, left, count](Primitive* p) {
      if (*left == count) return false;
      ++*left;
      *p = s->Next();
      return true;
    };
  };
  Extent extent;
  SegmentSource first;
  unsigned long long done = 0;
  Measure(source(&first, &done), &extent);
  FloorOutput output(device, extent);
  if (!output.Open(out)) return Fail("cannot open the output");
  SegmentSource second;
  done = 0;
  auto next = source(&second, &done);
  Primitive p{};
  while (next(&p)) output.Take(p);
  return output.Close() ? 0 : Fail("write failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: bench_plot_floor hpgl|gcode design PATH OUT\n       bench_plot_floor hpgl|gcode points LINES OUT\n",
               stderr);
    return 2;
  }
  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  const BenchDevice* device = nullptr;
  for (int d = 0; d < count; ++d) {
    if (std::strcmp(devices[d]->key, argv[1]) == 0) device = devices[d];
  }
  if (device == nullptr) return Fail("unknown device");
  if (std::strcmp(argv[2], "design") == 0) return RunOnDesign(*device, argv[3], argv[4]);
  if (std::strcmp(argv[2], "points") == 0) return RunOnPoints(*device, std::strtoull(argv[3], nullptr, 10), argv[4]);
  return Fail("the second argument is design or points");
}
