#include "apps/tesout/plot_job.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "apps/tesout/design_bounds.h"
#include "apps/tesout/design_player.h"
#include "apps/tesout/drawing_recorder.h"
#include "apps/tesout/output_capture.h"
#include "frontend/driver_loader.h"
#include "frontend/forwarders.h"
#include "frontend/job_lifecycle.h"
#include "frontend/job_record.h"
#include "frontend/pen_change.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "host/device_in_use.h"
#include "host/substitute/substitute_host.h"
#include "jobcontrol/pause.h"
#include "jobcontrol/tile_data.h"
#include "jobcontrol/tiling.h"
#include "setup/cut_data.h"
#include "setup/plot_head_data.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

// The host services as the substitute host installed them: the program's
// way to the settings and windows of the job.
TesHostServices Host() { return substitute::InstalledTable(); }

constexpr double kMilsPerCm = 393.7;
constexpr int kMaxTiles = 1000;  // a design needing more is refused

// What the job loop needs while the host's cut service runs it.
struct JobContext {
  const PlotOptions* options = nullptr;
  DesignBounds bounds;
  int device = 0;
  std::string error;
  std::chrono::steady_clock::time_point started;
  const OutputCapture* capture = nullptr;  // --output: bytes are counted here
};
JobContext g_job;

// The original application-ini reader, for the device override.
int (*g_get_int_harlund)(const char*, const char*, int) = nullptr;

int32_t Mils(double cm) { return static_cast<int32_t>(std::lround(cm * kMilsPerCm)); }

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// --device N: the job runs on device N without changing the stored choice.
int GetIntHarlundForJob(const char* section, const char* key, int def) {
  if (g_job.options != nullptr && g_job.options->device >= 0 && strcasecmp(section, "plottersetup") == 0 &&
      strcasecmp(key, "DeviceUsed") == 0) {
    return g_job.options->device;
  }
  return g_get_int_harlund(section, key, def);
}

void ShowProgress(long) {
  if (!g_job.options->progress) return;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_job.started).count();
  // Output through the send callback passes the channel's byte counter by.
  long long bytes = g_job.capture != nullptr ? g_job.capture->bytes() : static_cast<long long>(TesBytesSent());
  std::fprintf(stderr, "\rtesout: %lld bytes sent, %.1f s", bytes, seconds);
}

// Where copy k of the job lies: side by side along X, or in stacks along Y.
Placement CopyPlacement(const JobRecord& job, const CutData& cut, const DesignBounds& b, int k) {
  Placement p;
  int column_index = cut.tool >= 0 && cut.tool < kToolColumns ? cut.tool : 0;
  p.device_arcs = job.pen.rows[kRowArcSupport][column_index] != 0;
  p.mirror = cut.mirror != 0;
  p.swap_axes = cut.axis_swap != 0;
  double w = p.swap_axes ? b.height() : b.width();
  double h = p.swap_axes ? b.width() : b.height();
  int column = k, row = 0;
  if (cut.stack != 0 && cut.stack_size > 1) {
    column = k / cut.stack_size;
    row = k % cut.stack_size;
  }
  p.offset_x = cut.x_move / kMilsPerCm + column * (w + cut.x_space / kMilsPerCm);
  p.offset_y = cut.y_move / kMilsPerCm + row * (h + cut.y_space / kMilsPerCm);
  return p;
}

// How a placed design covers the device's media: whole tiles of the page
// size, stepped by the page less the overlaps.
struct TileGrid {
  bool needed = false;  // the design is larger than the page
  double tile_w = 0, tile_h = 0, step_x = 0, step_y = 0;  // cm
  double count = 1;     // tiles in all
  int columns = 1, rows = 1;
};

TileGrid GridFor(const JobRecord& job, const TileData& tiles, const Placement& p) {
  const DesignBounds& b = g_job.bounds;
  double w = (p.swap_axes ? b.height() : b.width()) + p.offset_x;
  double h = (p.swap_axes ? b.width() : b.height()) + p.offset_y;
  TileGrid g;
  g.needed = job.pen.page_length > 0 && job.pen.page_width > 0 &&
             (Mils(w) > job.pen.page_length || Mils(h) > job.pen.page_width);
  if (!g.needed) return g;
  g.tile_w = job.pen.page_length / kMilsPerCm;
  g.tile_h = job.pen.page_width / kMilsPerCm;
  g.step_x = g.tile_w - tiles.horizontal_overlap / kMilsPerCm;
  g.step_y = g.tile_h - tiles.vertical_overlap / kMilsPerCm;
  if (g.step_x <= 0) g.step_x = g.tile_w;
  if (g.step_y <= 0) g.step_y = g.tile_h;
  double columns = std::max(1.0, std::ceil((w - g.tile_w) / g.step_x - 1e-9) + 1);
  double rows = std::max(1.0, std::ceil((h - g.tile_h) / g.step_y - 1e-9) + 1);
  g.count = columns * rows;
  if (g.count <= kMaxTiles) {
    g.columns = static_cast<int>(columns);
    g.rows = static_cast<int>(rows);
  }
  return g;
}

// A design larger than the media goes out tile by tile; each tile is cut
// with its shared edges, then the media advances for the next one.
bool PlayTiles(const JobRecord& job, const TileGrid& grid, const TileData& tiles, Placement base,
               PlayStats* stats) {
  const DesignBounds& b = g_job.bounds;
  const double tile_w = grid.tile_w, tile_h = grid.tile_h, step_x = grid.step_x, step_y = grid.step_y;
  const int columns = grid.columns, rows = grid.rows;
  int tile = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column, ++tile) {
      double x0 = column * step_x, y0 = row * step_y;
      double x1 = x0 + tile_w, y1 = y0 + tile_h;
      if (tile > 0 && tiles.pause != 0) DEV_Pause(8, tile + 1);
      StartStrip(Mils(x0), Mils(y0), 0, 0, 0, 0, 0);
      Placement p = base;
      p.clip = true;
      p.clip_x0 = x0;
      p.clip_y0 = y0;
      p.clip_x1 = x1;
      p.clip_y1 = y1;
      if (!PlayDesign(g_job.options->design, b, p, stats, &g_job.error, ShowProgress)) return false;
      if (stats->aborted) return true;
      CutEdges(Mils(x0), Mils(y0), Mils(x1), Mils(y1), 0, row, column, rows, columns,
               tiles.cut_horizontal_edges, tiles.cut_vertical_edges);
      if (tile + 1 < rows * columns) {
        int32_t strip[8] = {};
        strip[7] = Mils(x1);  // the far end of the tile
        MovetoBotAndTile(strip, Mils(x0), Mils(y0), 0, 0, 0, job.pen.resolution, 0, 0, tiles.horizontal_spacing);
      }
    }
  }
  return true;
}

// The job loop proper: the host's cut service.
int RunJob() {
  const PlotOptions& o = *g_job.options;
  if (DEV_Load() == 0) {
    char name[8];
    if (Host().GetStringDevice("Setup", "plottername", name, sizeof name) == 0) {
      g_job.error = substitute::DeviceIniPath(g_job.device) + ": no [Setup] \"plottername\": the device is not set up";
    } else {
      g_job.error = "the driver of device " + std::to_string(g_job.device) + " could not be loaded";
    }
    return 1;
  }
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  CutData cut{};
  LoadCutData(&cut);
  job.tool_column_selector = cut.tool;
  if (cut.copies < 1) cut.copies = 1;
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  TileData tiles{};
  LoadTileData(&tiles);
  // Every copy must fit the media in a bounded number of tiles before
  // anything is sent.
  for (int k = 0; k < cut.copies; ++k) {
    TileGrid grid = GridFor(job, tiles, CopyPlacement(job, cut, g_job.bounds, k));
    if (grid.count > kMaxTiles) {
      g_job.error = "the design needs " + std::to_string(static_cast<long long>(grid.count)) +
                    " tiles on this device's media; at most " + std::to_string(kMaxTiles) + " are cut";
      return 1;
    }
  }

  OutputCapture capture;
  if (!o.output.empty()) {
    if (!capture.Open(o.output, &g_job.error)) return 1;
    capture.Install();
    g_job.capture = &capture;
  }
  OutputJobRecord out{};
  std::strncpy(out.document_path, o.design.c_str(), sizeof out.document_path - 1);
  out.copies = cut.copies;
  HWND owner = Host().GetWindowHandle(1);
  if (StartPrinter(owner, 0, &out) == 0) {
    TsSetPort(nullptr, 0);
    g_job.error = "the output of device " + std::to_string(g_job.device) + " could not be opened";
    return 1;
  }

  SetPlotResol(job.pen.resolution, cut.pounce, cut.dash, cut.blank);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  if (head.origin == kOriginUpperLeft) DoUpperLeft(1, job.pen.page_width, job.pen.page_length);

  // A design that names no pen draws with pen 1: pen 0 is no pen at all.
  DEV_ChangePen(1, 0);
  DEV_Initial(job);
  PlayStats stats;
  bool ok = true;
  for (int k = 0; ok && k < cut.copies && GetAbortFlag() == 0; ++k) {
    if (k > 0) DEV_Pause(1, k);  // the pause names copy k + 1
    Placement p = CopyPlacement(job, cut, g_job.bounds, k);
    TileGrid grid = GridFor(job, tiles, p);
    ok = grid.needed ? PlayTiles(job, grid, tiles, p, &stats)
                     : PlayDesign(o.design, g_job.bounds, p, &stats, &g_job.error, ShowProgress);
  }
  bool aborted = GetAbortFlag() != 0;
  DEV_EndJob(aborted || !ok ? -1 : 0);
  int closed = EndPrinter(owner);
  if (o.progress) std::fprintf(stderr, "\n");
  if (!ok) return 1;
  if (aborted || closed != 0) {
    g_job.error = aborted ? "the job was aborted" : "the output failed";
    return 1;
  }
  if (!o.output.empty() && !capture.Commit(&g_job.error)) return 1;
  return 0;
}

int HostCut(HWND, HINSTANCE, int, int) { return RunJob() == 0 ? 1 : 0; }

bool OpenBase(const std::string& base, std::string* error) {
  if (!FileExists(base + "/tesmira5.ini")) {
    *error = base + ": no application settings (tesmira5.ini) in this base directory";
    return false;
  }
  if (TesHostOpen(base.c_str()) == 0) {
    *error = base + ": the base directory cannot be used";
    return false;
  }
  return true;
}

}  // namespace

int RunPlot(const PlotOptions& options, std::string* error) {
  g_job = JobContext{};
  g_job.options = &options;
  g_job.started = std::chrono::steady_clock::now();
  if (!ScanDesign(options.design, &g_job.bounds, error)) return 1;
  if (!OpenBase(options.base_dir, error)) return 1;
  int count = Host().GetIntHarlund("plottersetup", "NumberDevices", 0);
  g_job.device = options.device >= 0 ? options.device : DeviceInUse(Host());
  std::string ini = substitute::DeviceIniPath(g_job.device);
  if (g_job.device >= count || ini.empty()) {
    *error = "device " + std::to_string(g_job.device) + " is not installed in " + substitute::ApplicationIniPath();
    TesHostClose();
    return 1;
  }
  if (!FileExists(ini)) {
    *error = ini + ": the device's settings file does not exist";
    TesHostClose();
    return 1;
  }
  TesHostServices table = substitute::InstalledTable();
  g_get_int_harlund = table.GetIntHarlund;
  table.GetIntHarlund = GetIntHarlundForJob;
  table.cut = HostCut;
  InstallDrawingServices(&table);
  substitute::InstallTable(table);
  substitute::SelectDevice(g_job.device);

  SetAbort(0);
  int done = Host().cut(Host().GetWindowHandle(1), nullptr, 0, 0);
  DEV_Unload();
  TesHostClose();
  if (done == 0) {
    *error = g_job.error.empty() ? "the job failed" : g_job.error;
    return 1;
  }
  return 0;
}

int ListDevices(const std::string& base_dir, std::FILE* out, std::string* error) {
  if (!OpenBase(base_dir, error)) return 1;
  static const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "File", "Windows Device"};
  int count = Host().GetIntHarlund("plottersetup", "NumberDevices", 0);
  int used = DeviceInUse(Host());
  for (int n = 0; n < count; ++n) {
    if (!substitute::SelectDevice(n)) {
      std::fprintf(out, "%d  (not installed)\n", n);
      continue;
    }
    char name[200], driver[16];
    Host().GetStringDevice("Setup", "plottername", name, sizeof name);
    Host().GetStringDeviceNull("Setup", "driver", driver, sizeof driver);
    bool generic = Host().GetIntDevice("Setup", "Generic", 0) != 0 || driver[0] == '\0';
    PlotHeadData head{};
    LoadPlotHeadData(&head);
    std::fprintf(out, "%d%s %-36s port %-6s driver %s\n", n, n == used ? "*" : " ", name, kPorts[head.port],
                 generic ? "generic" : driver);
  }
  TesHostClose();
  return 0;
}
