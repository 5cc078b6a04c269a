#include "pipeline/plot_job.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "pipeline/abort_signals.h"
#include "pipeline/design_bounds.h"
#include "pipeline/design_player.h"
#include "pipeline/design_reader.h"
#include "pipeline/design_source.h"
#include "pipeline/job_layout.h"
#include "pipeline/job_preview.h"
#include "platform/ui/terminal_text.h"
#include "pipeline/output_capture.h"
#include "pipeline/output_destination.h"
#include "pipeline/plot_dialog_step.h"
#include "pipeline/job_options/colour_layers.h"
#include "pipeline/job_options/job_rework.h"
#include "pipeline/job_options/job_settings.h"
#include "tesout/job.h"
#include "tesout/job_record.h"
#include "tesout/programs.h"
#include "tesout/device_in_use.h"
#include "platform/ui/message_box.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "tesout/output.h"

namespace {

// The host services as the substitute host installed them: the program's
// way to the settings and windows of the job.
TesHostServices Host() { return substitute::InstalledTable(); }

constexpr int kMaxTiles = 1000;  // a job needing more is refused

// What the job loop needs while the host's cut service runs it.
struct JobContext {
  const PlotOptions* options = nullptr;
  DesignBounds bounds;
  int device = 0;
  std::string error;
  std::chrono::steady_clock::time_point started;
  const OutputCapture* capture = nullptr;  // --output: bytes are counted here
  std::string destination;                 // where the output went, for the user
  // A job whose options rework its paths plays these commands in place of
  // the design's file.
  bool reworked = false;
  std::vector<DesignCommand> commands;
  double flatten_tolerance_cm = 0.0025;    // the job's smoothing
  double default_depth_cm = 0;             // the device's, for cuts the design gives no depth
  long progress_calls = 0;                 // the line on stderr is renewed every 4096
  long long captured_bytes = -1;           // --output: the count when the capture closed (-1: none)
};
JobContext g_job;

void ShowProgress(long commands) {
  if (g_job.options->on_progress != nullptr) g_job.options->on_progress(commands);
  if (!g_job.options->progress || (++g_job.progress_calls & 4095) != 0) return;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_job.started).count();
  // Output to the host's stream (--output) passes the channel's byte counter by.
  long long bytes = JobBytesSent();
  std::fprintf(stderr, "\rtesout: %lld bytes sent, %.1f s", bytes, seconds);
}

// The pause before a tile. Where the operator puts each piece of media in
// place (the device cannot advance it), the job must stop: the tile pause
// when the tool's pen data pause between tiles, else the page pause, which
// every job has. Elsewhere the tile pause, which the pen data may leave out.
void PauseForTile(const JobRecord& job, int column_index, const TileGrid& grid, int64_t row, int64_t column,
                  int64_t tile, bool operator_places_media) {
  TilePauseRecord record{};
  record.width = static_cast<int32_t>(grid.tile_x);
  record.height = static_cast<int32_t>(grid.tile_y);
  record.numbers = static_cast<int32_t>(((row + 1) & 0xFFFF) << 16 | ((column + 1) & 0xFFFF));
  bool tile_pauses = (job.pen.rows[kRowPauseFlags][column_index] & kPauseTile) != 0;
  if (tile_pauses || !operator_places_media) {
    DEV_Pause(kPauseTile, reinterpret_cast<intptr_t>(&record));
  } else {
    DEV_Pause(kPausePage, static_cast<intptr_t>(tile + 1));
  }
}

// Plays the design (or the job's reworked commands) once with the placement.
bool PlayOnce(Placement p, PlayStats* stats) {
  p.flatten_tolerance_cm = g_job.flatten_tolerance_cm;
  p.default_depth_cm = g_job.default_depth_cm;
  if (g_job.reworked) return PlayCommands(g_job.commands, g_job.bounds, p, stats, &g_job.error, ShowProgress);
  return PlayDesign(g_job.options->design, g_job.bounds, p, stats, &g_job.error, ShowProgress);
}

// Plays every copy that reaches into the tile, clipped to it.
bool PlayTile(const CopyLayout& layout, const TileGrid& grid, int64_t row, int64_t column, PlayStats* stats) {
  for (int64_t k = 0; k < layout.copies; ++k) {
    if (!CopyMeetsTile(layout, k, grid, row, column)) continue;
    Placement p = CopyPlacement(layout, k);
    p.clip = true;
    p.clip_x0 = grid.x0(column);
    p.clip_y0 = grid.y0(row);
    p.clip_x1 = grid.x1(column);
    p.clip_y1 = grid.y1(row);
    if (!PlayOnce(p, stats)) return false;
    if (stats->aborted) return true;
  }
  return true;
}

// A job larger than the media goes out tile by tile, each drawn from its
// own origin with its shared edges. A device that advances its media does
// so after each tile; on any other the pen stays where it is and the
// operator changes the media at the pause.
bool PlayTiles(const JobRecord& job, int column_index, const TileGrid& grid, const TileData& tiles,
               const CopyLayout& layout, PlayStats* stats) {
  const bool advances = (TesHasMediaAdvance() != 0);
  int64_t tile = 0;
  for (int64_t row = 0; row < grid.rows; ++row) {
    for (int64_t column = 0; column < grid.columns; ++column, ++tile) {
      int32_t x0 = static_cast<int32_t>(column * grid.step_x), y0 = static_cast<int32_t>(row * grid.step_y);
      int32_t x1 = static_cast<int32_t>(x0 + grid.tile_x), y1 = static_cast<int32_t>(y0 + grid.tile_y);
      if (tile > 0 && (tiles.pause != 0 || !advances)) PauseForTile(job, column_index, grid, row, column, tile, !advances);
      if (GetAbortFlag() != 0) return true;
      if (advances) {
        StartStrip(x0, y0, 0, 0, 0, 0, 0);
      } else {
        SetWorldtoPlotterTrans(x0, y0);  // the pen stays where the last tile left it
      }
      if (!PlayTile(layout, grid, row, column, stats)) return false;
      if (stats->aborted) return true;
      CutEdges(x0, y0, x1, y1, 0, static_cast<int32_t>(row), static_cast<int32_t>(column),
               static_cast<int32_t>(grid.rows), static_cast<int32_t>(grid.columns), tiles.cut_horizontal_edges,
               tiles.cut_vertical_edges);
      if (advances && tile + 1 < grid.count()) {
        int32_t strip[8] = {};
        strip[kStripEndXField] = x1;
        MovetoBotAndTile(strip, x0, y0, 0, 0, 0, job.pen.resolution, 0, 0, tiles.horizontal_spacing);
      }
    }
  }
  return true;
}

// Plays the copies of a job that fits the media, with the pause between them.
bool PlayCopies(const CopyLayout& layout, PlayStats* stats) {
  for (int64_t k = 0; k < layout.copies && GetAbortFlag() == 0; ++k) {
    if (k > 0) DEV_Pause(kPauseCopy, static_cast<intptr_t>(k));  // the pause names copy k + 1
    if (!PlayOnce(CopyPlacement(layout, k), stats)) return false;
  }
  return true;
}

// A device that says how many pens it holds ([Setup] "Pens") is asked for
// none it does not have. False with the error naming the design's line.
bool CheckPens() {
  const DesignBounds& b = g_job.bounds;
  int pens = Host().GetIntDevice("Setup", "Pens", 0);
  if (pens <= 0 || b.highest_pen_line == 0) return true;
  bool high = b.highest_pen > pens;
  if (!high && b.lowest_pen >= 0) return true;
  long line = high ? b.highest_pen_line : b.lowest_pen_line;
  int pen = high ? b.highest_pen : b.lowest_pen;
  g_job.error = g_job.options->design + ":" + std::to_string(line) + ": pen " + std::to_string(pen) +
                ": the device has pens 0 to " + std::to_string(pens) + " ([Setup] \"Pens\")";
  return false;
}

// Checks what can be checked before anything is sent: the design's 3-D
// lines, the layout of the copies and its tiles. Loads the tile settings
// only for a job that needs tiles.
bool PrepareLayout(const JobRecord& job, const CutData& cut, CopyLayout* layout, TileGrid* grid, TileData* tiles) {
  if (g_job.bounds.first_line3d > 0 && TesCanMove3d() == 0) {
    g_job.error = g_job.options->design + ":" + std::to_string(g_job.bounds.first_line3d) +
                  ": the device cannot cut 3-D lines (its settings have no Move3d template)";
    return false;
  }
  if (!CheckPens()) return false;
  int column_index = cut.tool >= 0 && cut.tool < kToolColumns ? cut.tool : 0;
  bool device_arcs = job.pen.rows[kRowArcSupport][column_index] != 0;
  *layout = LayOutCopies(cut, g_job.bounds, device_arcs, job.pen.page_length);
  if (!(layout->width() <= DesignReader::kMaxLengthCm && layout->height() <= DesignReader::kMaxLengthCm)) {
    g_job.error = "the copies of the job reach beyond " + std::to_string(static_cast<int>(DesignReader::kMaxLengthCm / 100)) +
                  " m of the origin: fewer copies or smaller gaps";
    return false;
  }
  if (layout->move_x < 0 || layout->move_y < 0) {
    g_job.error = "the job's offset on the media ([setup] \"cut\") is negative: the job would start outside the device's page";
    return false;
  }
  if (!NeedsTiles(*layout, job.pen.page_length, job.pen.page_width)) return true;
  LoadTileData(tiles);
  return GridFor(*layout, job.pen.page_length, job.pen.page_width, *tiles, kMaxTiles, grid, &g_job.error);
}

// The device's default depth for cuts the design gives none; where there
// is none on a device that cuts at depths, the user is told before anything
// is sent (on stderr, and in a notice after the Plot dialog) that those cuts
// go at the surface. False with the error when the default is not a depth.
bool PrepareDepth(JobSettings* settings) {
  if (!LoadDefaultDepth(&settings->default_depth_cm, &g_job.error)) return false;
  g_job.default_depth_cm = settings->default_depth_cm;
  if (!CutsAtTheSurface(*settings, g_job.bounds.first_surface_cut)) return true;
  const std::string warning = SurfaceCutWarning(g_job.options->design, g_job.bounds.first_surface_cut, g_job.device);
  std::fprintf(stderr, "tesout: %s\n", ui::EscapeForTerminal(warning).c_str());
  if (g_job.options->dialog) ui::MessageBox(Host().GetWindowHandle(1), warning.c_str(), "Notification", MB_OK | MB_ICONEXCLAMATION);
  return true;
}

// The record's Jog: the jog dialog at the job's start (after the job's
// start commands, before its first move), where the device moves in 3-D;
// elsewhere the user is told it is left out.
bool WantsJog(const CutData& cut) {
  if (cut.jog == 0) return false;
  if (TesCanMove3d() != 0) return true;
  std::fprintf(stderr, "tesout: device %d has no 3-D moves to jog with: the jog dialog is left out\n", g_job.device);
  return false;
}

// A job whose options rework its paths builds them now, before anything is
// sent; a job cut by colour asks for its first layer. False with the error.
bool PrepareRework(const JobSettings& settings, ReworkedJob* rework, int* layer) {
  if (!settings.reworks_paths()) return true;
  if (!rework->Build(g_job.options->design, settings, g_job.bounds, &g_job.error)) return false;
  g_job.bounds = rework->bounds();
  g_job.reworked = true;
  if (!settings.by_colour()) {
    g_job.commands = rework->Commands(ReworkedJob::kAllLayers);
    return true;
  }
  std::vector<int> layers = rework->layers();
  *layer = layers.empty() ? 0 : layers.front();
  if (!ChooseNextLayer(rework, layer, &g_job.error)) {
    if (g_job.error.empty()) g_job.error = "the Cut by Color dialog was left before any layer was cut; nothing was sent";
    return false;
  }
  g_job.commands = rework->Commands(*layer);
  return true;
}

// The pause before the next colour layer: the material pause (its name says
// the layer) where the pen data pause for material, else the page pause,
// which every job has.
void PauseBetweenLayers(const JobRecord& job, int column_index, int layer, int count) {
  if ((job.pen.rows[kRowPauseFlags][column_index] & kPauseMaterial) != 0) {
    char material[96] = {};  // a material record: its name first
    std::snprintf(material, 80, "Layer %d", layer);
    DEV_Pause(kPauseMaterial, reinterpret_cast<intptr_t>(material));
  } else {
    DEV_Pause(kPausePage, static_cast<intptr_t>(count));
  }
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
  int faults = TesDeviceTemplateFaults();
  if (faults != 0 && !o.force) {
    g_job.error = "device " + std::to_string(g_job.device) + " has " + std::to_string(faults) +
                  " faulty command template(s); nothing was sent (--force plots all the same)";
    return 1;
  }
  JobSettings settings;
  LoadJobSettings(&settings);
  if (o.cut != nullptr) settings.cut = *o.cut;
  if (o.dialog && !RunPlotDialog(&settings.cut, &settings.job, &g_job.error)) return 1;
  PrepareJobSettings(o.choices, &settings);
  if (!CheckJobSettings(settings, &g_job.error)) return 1;
  JobRecord& job = settings.job;
  CutData& cut = settings.cut;
  job.tool_column_selector = cut.tool;
  g_job.flatten_tolerance_cm = settings.flatten_tolerance_cm();
  if (!PrepareDepth(&settings)) return 1;
  ReworkedJob rework;
  int layer = 0;
  if (!PrepareRework(settings, &rework, &layer)) return 1;
  if (cut.copies < 1) cut.copies = 1;
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  CopyLayout layout;
  TileGrid grid;
  TileData tiles{};
  if (!PrepareLayout(job, cut, &layout, &grid, &tiles)) return 1;
  const bool jog = WantsJog(cut);

  if (!CurrentDesignUnchanged(&g_job.error)) return 1;
  OutputCapture capture;
  // The capture's count outlives it, for JobBytesSent.
  struct KeepCount {
    ~KeepCount() {
      if (g_job.capture != nullptr) g_job.captured_bytes = g_job.capture->bytes();
      g_job.capture = nullptr;
    }
  } keep_count;
  if (!o.output.empty()) {
    if (!capture.Open(o.output, &g_job.error)) return 1;
    if (!capture.SetTerminalRaw(&g_job.error) || !capture.SetDeviceLine(&g_job.error)) return 1;
    capture.Install();
    capture.SetAbortPoint(o.abort_at_byte);
    g_job.capture = &capture;
  }
  OutputJobRecord out{};
  std::strncpy(out.document_path, o.design.c_str(), sizeof out.document_path - 1);
  out.copies = cut.copies;
  HWND owner = Host().GetWindowHandle(1);
  if (StartPrinter(owner, 0, &out) == 0) {
    TsSetPort(nullptr, 0);
    const std::string why = DescribePortOpenFailure();
    g_job.error = "the output of device " + std::to_string(g_job.device) + " could not be opened" +
                  (why.empty() ? "" : ": " + why);
    return 1;
  }
  ReassertAbortSignal();  // opening the channel cleared the flag
  g_job.destination = o.output.empty() ? DescribeChannelDestination() : capture.Destination();

  SetPlotResol(job.pen.resolution, cut.pounce, cut.dash, cut.blank);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  if (head.origin == kOriginUpperLeft) DoUpperLeft(1, job.pen.page_width, job.pen.page_length);

  // A design that names no pen draws with pen 1: pen 0 is no pen at all.
  DEV_ChangePen(1, 0);
  TesJogAtJobStart(jog ? 1 : 0);
  DEV_Initial(job);
  PlayStats stats;
  int column_index = cut.tool >= 0 && cut.tool < kToolColumns ? cut.tool : 0;
  auto play = [&] { return grid.needed ? PlayTiles(job, column_index, grid, tiles, layout, &stats) : PlayCopies(layout, &stats); };
  bool ok = play();
  // Cut by colour: the next layer as the dialog says, after a pause to
  // change the material, until the user leaves the dialog.
  for (int count = 2; ok && settings.by_colour() && GetAbortFlag() == 0; ++count) {
    if (!ChooseNextLayer(&rework, &layer, &g_job.error)) break;
    PauseBetweenLayers(job, column_index, layer, count);
    if (GetAbortFlag() != 0) break;
    g_job.commands = rework.Commands(layer);
    ok = play();
  }
  bool aborted = GetAbortFlag() != 0;
  DEV_EndJob(aborted || !ok ? -1 : 0);
  int closed = EndPrinter(owner);
  if (o.progress) std::fprintf(stderr, "\n");
  if (capture.failed()) {
    g_job.error = capture.failure();
    return 1;
  }
  if (!ok) return 1;
  if (aborted || closed != 0) {
    // A write that failed (a full disk) is what ended the job: its line names it.
    const std::string write_failure = DescribeOutputWriteFailure();
    g_job.error = !write_failure.empty() ? write_failure : aborted ? "the job was aborted" : "the output failed";
    return 1;
  }
  if (!o.output.empty() && !capture.Commit(&g_job.error)) return 1;
  return 0;
}

int HostCut(HWND, HINSTANCE, int, int) { return RunJob() == 0 ? 1 : 0; }

// The job as RunJob lays it out and plays it, into the preview's record:
// the same checks, copies and tiles, without the channel, the pauses and
// the tiles' edges and strip moves, which go to the device alone.
int RunPreview(JobPreview* preview) {
  const PlotOptions& o = *g_job.options;
  if (DEV_Load() == 0) {
    g_job.error = "the driver of device " + std::to_string(g_job.device) + " could not be loaded";
    return 0;
  }
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  CutData cut{};
  LoadCutData(&cut);
  if (o.cut != nullptr) cut = *o.cut;
  if (cut.copies < 1) cut.copies = 1;
  if (!LoadDefaultDepth(&g_job.default_depth_cm, &g_job.error)) return 0;
  CopyLayout layout;
  TileGrid grid;
  TileData tiles{};
  if (!PrepareLayout(job, cut, &layout, &grid, &tiles)) return 0;
  preview->Begin(job.pen, cut, layout, g_job.bounds);
  PreviewRecorder recorder(preview);
  SetPlayTarget(&recorder);
  PlayStats stats;
  bool ok = true;
  if (grid.needed) {
    int64_t tile = 0;
    for (int64_t row = 0; row < grid.rows && ok; ++row) {
      for (int64_t column = 0; column < grid.columns && ok; ++column, ++tile) {
        preview->AddTile(grid.x0(column), grid.y0(row), grid.x1(column), grid.y1(row), tile + 1);
        ok = PlayTile(layout, grid, row, column, &stats);
      }
    }
  } else {
    for (int64_t k = 0; k < layout.copies && ok; ++k) {
      Placement p = CopyPlacement(layout, k);
      p.default_depth_cm = g_job.default_depth_cm;
      ok = PlayDesign(o.design, g_job.bounds, p, &stats, &g_job.error, nullptr);
    }
  }
  SetPlayTarget(nullptr);
  preview->commands = stats.commands;
  return ok ? 1 : 0;
}

// The host's notices (a settings file refused, the device count capped) are
// one line each on stderr.
void ShowHostNotices() {
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
}

bool OpenBase(const std::string& base, std::string* error) {
  *error = substitute::OpenBaseDirectory(base.c_str());
  return error->empty();
}

}  // namespace

int RunPlot(const PlotOptions& options, std::string* error) { return RunWithHost(options, nullptr, error); }

int RunWithHost(const PlotOptions& options, const std::function<int()>& run, std::string* error) {
  if (!options.output.empty() && !OutputCapture::CheckPath(options.output, error)) return 1;
  // The base is open while the design is checked: "tool lib N" names a tool of its library.
  if (!OpenBase(options.base_dir, error)) return 1;
  int status = RunOnOpenHost(options, run, error);
  TesHostClose();
  return status;
}

int RunOnOpenHost(const PlotOptions& options, const std::function<int()>& run, std::string* error) {
  g_job = JobContext{};
  g_job.options = &options;
  g_job.started = std::chrono::steady_clock::now();
  if (!options.output.empty() && !OutputCapture::CheckPath(options.output, error)) return 1;
  // Every pass reads the design opened here (a pipe's private copy).
  DesignSource design;
  if (!options.design.empty()) {
    if (!design.Open(options.design, error)) return 1;
    design.MakeCurrent();
  }
  SetLibraryToolResolver(ResolveLibraryTool);
  if (!options.design.empty()) {
    if (!ScanDesign(options.design, &g_job.bounds, error, [] { return AbortSignal() != 0; })) return 1;
  }
  if (!g_job.bounds.notice.empty()) std::fprintf(stderr, "tesout: %s\n", ui::EscapeForTerminal(g_job.bounds.notice).c_str());
  if (AbortSignal() != 0) {
    *error = "the job was aborted";
    return 1;
  }
  int count = substitute::InstalledDeviceCount();
  ShowHostNotices();
  g_job.device = ChosenDevice(options.device, Host());
  std::string ini = substitute::DeviceIniPath(g_job.device);
  if (g_job.device >= count || ini.empty()) {
    *error = "device " + std::to_string(g_job.device) + " is not installed in " + substitute::ApplicationIniPath();
    return 1;
  }
  struct stat st;
  if (::stat(ini.c_str(), &st) != 0) {
    *error = ini + ": the device's settings file does not exist";
    return 1;
  }
  // --device N: the job runs on device N without changing the stored choice.
  if (options.device >= 0) substitute::UseDeviceForCommand(g_job.device);
  substitute::SelectDevice(g_job.device);
  if (!substitute::SelectedDeviceIniUsable()) {
    std::vector<std::string> notices = substitute::TakeNotices();
    *error = notices.empty() ? ini + ": the device's settings file cannot be used" : notices.front();
    return 1;
  }
  TesHostServices table = substitute::InstalledTable();
  table.cut = HostCut;
  substitute::InstallTable(table);
  substitute::SelectDevice(g_job.device);

  SetAbort(0);
  ReassertAbortSignal();
  int done = run ? run() : Host().cut(Host().GetWindowHandle(1), nullptr, 0, 0);
  DEV_Unload();
  ShowHostNotices();
  if (done == 0) {
    if (!run || error->empty()) *error = g_job.error.empty() ? "the job failed" : g_job.error;
    return 1;
  }
  return 0;
}

int PreviewOnOpenHost(const PlotOptions& options, JobPreview* preview, std::string* error) {
  *preview = JobPreview{};
  error->clear();
  return RunOnOpenHost(options, [preview] { return RunPreview(preview); }, error);
}

std::string LastJobDestination() { return g_job.destination; }

long long JobBytesSent() {
  if (g_job.capture != nullptr) return g_job.capture->bytes();
  return g_job.captured_bytes >= 0 ? g_job.captured_bytes : static_cast<long long>(TesBytesSent());
}

int ListDevices(const std::string& base_dir, std::FILE* out, std::string* error) {
  if (!OpenBase(base_dir, error)) return 1;
  static const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "File", "Windows Device"};
  // The host's notices (a settings file refused, the count capped) are one
  // line each on stderr, shown beside the device they concern.
  auto show_notices = ShowHostNotices;
  int count = substitute::InstalledDeviceCount();
  int used = DeviceInUse(Host());
  show_notices();
  for (int n = 0; n < count; ++n) {
    if (!substitute::SelectDevice(n)) {
      std::fprintf(out, "%d  (not installed)\n", n);
      continue;
    }
    struct stat st;
    const std::string ini = substitute::SelectedDeviceIniPath();
    if (::stat(ini.c_str(), &st) != 0) {
      std::fprintf(out, "%d%s (settings file missing)\n", n, n == used ? "*" : " ");
      std::fprintf(stderr, "tesout: %s: the device's settings file does not exist\n", ui::EscapeForTerminal(ini).c_str());
      continue;
    }
    if (!substitute::SelectedDeviceIniUsable()) {
      std::fprintf(out, "%d%s (settings file not usable)\n", n, n == used ? "*" : " ");
      show_notices();
      continue;
    }
    char name[200], driver[16];
    Host().GetStringDevice("Setup", "plottername", name, sizeof name);
    Host().GetStringDeviceNull("Setup", "driver", driver, sizeof driver);
    bool generic = Host().GetIntDevice("Setup", "Generic", 0) != 0 || driver[0] == '\0';
    PlotHeadData head{};
    LoadPlotHeadData(&head);
    std::fprintf(out, "%d%s %-36s port %-6s driver %s\n", n, n == used ? "*" : " ", ui::EscapeForTerminal(name).c_str(),
                 kPorts[head.port], generic ? "generic" : ui::EscapeForTerminal(driver).c_str());
    show_notices();
  }
  TesHostClose();
  return 0;
}
