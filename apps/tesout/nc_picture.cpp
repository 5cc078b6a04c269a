#include "apps/tesout/nc_picture.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tesout/host_services.h"
#include "host/arc_chords.h"
#include "host/substitute/substitute_host.h"
#include "tesout/nc.h"
#include "platform/dynlib/system_library.h"
#include "platform/files/file_io.h"

namespace {

// cairo is opened when a picture is first drawn, so that no other command
// loads it and the libraries it brings. Its calls, typed from its header:
#define TES_CAIRO_CALLS(X) \
  X(cairo_create) \
  X(cairo_destroy) \
  X(cairo_image_surface_create) \
  X(cairo_line_to) \
  X(cairo_move_to) \
  X(cairo_paint) \
  X(cairo_set_dash) \
  X(cairo_set_line_cap) \
  X(cairo_set_line_join) \
  X(cairo_set_line_width) \
  X(cairo_set_source_rgb) \
  X(cairo_status_to_string) \
  X(cairo_stroke) \
  X(cairo_surface_destroy) \
  X(cairo_surface_write_to_png_stream)

constexpr const char* kCairoLibrary = "libcairo.so.2";

struct CairoCalls {
#define TES_CAIRO_SLOT(name) decltype(&::name) name = nullptr;
  TES_CAIRO_CALLS(TES_CAIRO_SLOT)
#undef TES_CAIRO_SLOT
};

dynlib::SystemLibrary g_cairo_library;
CairoCalls g_cairo;
const CairoCalls& cairo = g_cairo;  // used only after LoadCairo succeeded
bool g_cairo_bound = false;

// Opens cairo and binds its calls; false with *why when it cannot.
bool LoadCairo(std::string* why) {
  if (!g_cairo_library.Open(kCairoLibrary, why)) return false;
  if (!g_cairo_bound) {
#define TES_CAIRO_BIND(name) g_cairo_library.Bind(&g_cairo.name, #name);
    TES_CAIRO_CALLS(TES_CAIRO_BIND)
#undef TES_CAIRO_BIND
    g_cairo_bound = true;
  }
  if (g_cairo_library.missing().empty()) return true;
  *why = std::string(kCairoLibrary) + " lacks " + g_cairo_library.missing();
  return false;
}

// cairo's PNG writer hands its bytes here: into the replacement file.
cairo_status_t WritePngBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<files::Replacement*>(closure);
  return files::WriteAll(out->fd(), data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

constexpr int kImageWidth = 1600;      // pixels; the height follows the drawing
constexpr int kMostImageHeight = 4000;
constexpr int kMargin = 20;
constexpr std::size_t kMostPoints = 8u << 20;  // beyond this the drawing is cut short
constexpr uint32_t kMoveColour = 0x00C08040;   // moves: steel blue (0x00BBGGRR)

using Point = PolylinePoint;  // cm

struct Path {
  std::vector<Point> points;
  int32_t colour;
  bool thin;
  bool highlighted;
};

// The services are plain functions with no context argument, so what they collect and the current
// drawing state have to be globals.
std::vector<Path> g_paths;
std::size_t g_points = 0;
int g_style = 0, g_thickness = 0, g_thin = 0;
bool g_highlight = false;

int FlattenLine(double x1, double y1, double x2, double y2, void** out) {
  auto* p = static_cast<Point*>(std::malloc(2 * sizeof(Point)));
  if (p == nullptr) return 0;
  p[0] = {x1, y1};
  p[1] = {x2, y2};
  *out = p;
  return 2;
}

void ShowLinepath(const void* points, int count, int) {
  // A path that would pass the limit is dropped whole, never cut in the middle.
  if (points == nullptr || count <= 0 || g_points + static_cast<std::size_t>(count) > kMostPoints) return;
  // The points must be pairs of doubles laid out like Point; they are copied, so the caller keeps
  // its buffer.
  const auto* p = static_cast<const Point*>(points);
  // The current line style is stored as the path's colour.
  g_paths.push_back(Path{std::vector<Point>(p, p + count), g_style, g_thin != 0, g_highlight});
  g_points += static_cast<std::size_t>(count);
}

int GetStyle() { return g_style; }
void SetStyle(int s) { g_style = s; }
int GetThickness() { return g_thickness; }
void SetThickness(int t) { g_thickness = t; }
void* Allocate(size_t n) { return std::malloc(n); }
void Release(void* p) { std::free(p); }

void InstallPictureServices() {
  TesHostServices t = substitute::InstalledTable();
  t.flatten_line = FlattenLine;
  t.flatten_polyarc = FlattenPolylineRecord;
  t.show_linepath = ShowLinepath;
  t.GetCurrentLineStyle = GetStyle;
  t.SetCurrentLineStyle = SetStyle;
  t.GetCurrentLineThickness = GetThickness;
  t.SetCurrentLineThickness = SetThickness;
  t.thickline_off = &g_thin;
  t.SafeMalloc = Allocate;
  t.SafeFree = Release;
  substitute::InstallTable(t);
}

void SetSource(cairo_t* cr, uint32_t colour) {
  cairo.cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             ((colour >> 16) & 0xFF) / 255.0);
}

bool Render(const std::string& path, std::string* error) {
  std::string why;
  if (!LoadCairo(&why)) {
    *error = path + ": the picture cannot be drawn: " + why;
    return false;
  }
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Path& p : g_paths) {
    for (const Point& q : p.points) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
  }
  if (g_paths.empty()) x0 = y0 = 0, x1 = y1 = 1;
  double w = std::max(x1 - x0, 1e-6), h = std::max(y1 - y0, 1e-6);
  double scale = std::min((kImageWidth - 2 * kMargin) / w, (kMostImageHeight - 2 * kMargin) / h);
  int height = static_cast<int>(std::ceil(h * scale)) + 2 * kMargin;
  int width = static_cast<int>(std::ceil(w * scale)) + 2 * kMargin;
  cairo_surface_t* surface = cairo.cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo.cairo_create(surface);
  cairo.cairo_set_source_rgb(cr, 1, 1, 1);
  cairo.cairo_paint(cr);
  cairo.cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo.cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Path& p : g_paths) {
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      double px = kMargin + (p.points[i].x - x0) * scale, py = height - kMargin - (p.points[i].y - y0) * scale;
      if (i == 0) cairo.cairo_move_to(cr, px, py);
      else cairo.cairo_line_to(cr, px, py);
    }
    SetSource(cr, p.thin && !p.highlighted ? kMoveColour : static_cast<uint32_t>(p.colour));
    cairo.cairo_set_line_width(cr, p.highlighted ? 5 : p.thin ? 1 : 2);
    if (p.thin && !p.highlighted) {
      const double dash[] = {4, 3};
      cairo.cairo_set_dash(cr, dash, 2, 0);
    } else {
      cairo.cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo.cairo_stroke(cr);
  }
  cairo.cairo_destroy(cr);
  // Written beside it and renamed over it: a link to a picture is kept and
  // its picture replaced, a link planted at the temporary name is never
  // written through.
  files::Replacement out;
  if (!out.Create(path, "tesout-", files::LinkRule::kReplaceTarget, error)) {
    cairo.cairo_surface_destroy(surface);
    return false;
  }
  cairo_status_t status = cairo.cairo_surface_write_to_png_stream(surface, WritePngBytes, &out);
  cairo.cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = path + ": the picture could not be written (" + cairo.cairo_status_to_string(status) + ")";
    return false;
  }
  return out.Commit(error);
}

}  // namespace

bool DrawRecordingPicture(const std::string& path, long upto, std::string* error) {
  int64_t count = TesNcCount();
  InstallPictureServices();
  g_paths.clear();
  g_points = 0;
  // With 10 commands, upto 3 gives 4, while -1 or 12 gives all 10.
  int64_t last = upto < 0 || upto >= count ? count : upto + 1;
  // Static because the callback must be a lambda without captures to convert to a function
  // pointer.
  static long s_upto;
  s_upto = upto;
  TesNcDraw(
      last, upto,
      [](int64_t index, void*) {
        g_highlight = s_upto >= 0 && index == s_upto;
        return g_points < kMostPoints ? 1 : 0;
      },
      nullptr);
  g_highlight = false;
  return Render(path, error);
}
