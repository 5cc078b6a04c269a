// The generic driver's configuration block: the device's command templates,
// read from the device ini [Generic] section and the job's tool section.
//
// The block is 5570 bytes of zero-terminated texts in fixed slots; DEV_Load
// allocates and zero-fills it (generic/driver_blocks.h). An empty slot means
// the device has no such command and nothing is sent for it.
#pragma once

#include <cstddef>

// Which template: the order of the slots in the block.
enum class TemplateId : int {
  AbsMove, RelMove, PenUp, PenDn, MoveUp, MoveDn, Feed, Tile, SetPen, MoveZ,
  MoveZup, Pause, AbsArc, RelArc, ArcCW, ArcCCW, EndJob, StartJob, PreLine, SetWindow,
  CurveMode, LineMode, MoveToTile, Home, Move3d, Mode3d, Mode2d, ToolInit, ToolEnd, Term,
};
inline constexpr int kTemplateCount = 30;

// Capacities include the terminator; a key never delivers more than that.
struct GenericConfig {
  char AbsMove[40];
  char RelMove[40];
  char PenUp[80];
  char PenDn[80];
  char MoveUp[80];
  char MoveDn[80];
  char Feed[80];
  char Tile[80];
  char SetPen[40];
  char MoveZ[80];
  char MoveZup[80];
  char Pause[40];
  char AbsArc[80];
  char RelArc[80];
  char ArcCW[80];
  char ArcCCW[80];
  char EndJob[1000];
  char StartJob[1000];
  char PreLine[40];
  char SetWindow[80];
  char CurveMode[40];
  char LineMode[40];
  char MoveToTile[40];
  char Home[40];
  char Move3d[80];
  char Mode3d[40];
  char Mode2d[40];
  char ToolInit[1000];
  char ToolEnd[1000];
  char Term[10];
};

static_assert(sizeof(GenericConfig) == 5570);
static_assert(offsetof(GenericConfig, AbsMove) == 0);
static_assert(offsetof(GenericConfig, RelMove) == 40);
static_assert(offsetof(GenericConfig, PenUp) == 80);
static_assert(offsetof(GenericConfig, PenDn) == 160);
static_assert(offsetof(GenericConfig, MoveUp) == 240);
static_assert(offsetof(GenericConfig, MoveDn) == 320);
static_assert(offsetof(GenericConfig, Feed) == 400);
static_assert(offsetof(GenericConfig, Tile) == 480);
static_assert(offsetof(GenericConfig, SetPen) == 560);
static_assert(offsetof(GenericConfig, MoveZ) == 600);
static_assert(offsetof(GenericConfig, MoveZup) == 680);
static_assert(offsetof(GenericConfig, Pause) == 760);
static_assert(offsetof(GenericConfig, AbsArc) == 800);
static_assert(offsetof(GenericConfig, RelArc) == 880);
static_assert(offsetof(GenericConfig, ArcCW) == 960);
static_assert(offsetof(GenericConfig, ArcCCW) == 1040);
static_assert(offsetof(GenericConfig, EndJob) == 1120);
static_assert(offsetof(GenericConfig, StartJob) == 2120);
static_assert(offsetof(GenericConfig, PreLine) == 3120);
static_assert(offsetof(GenericConfig, SetWindow) == 3160);
static_assert(offsetof(GenericConfig, CurveMode) == 3240);
static_assert(offsetof(GenericConfig, LineMode) == 3280);
static_assert(offsetof(GenericConfig, MoveToTile) == 3320);
static_assert(offsetof(GenericConfig, Home) == 3360);
static_assert(offsetof(GenericConfig, Move3d) == 3400);
static_assert(offsetof(GenericConfig, Mode3d) == 3480);
static_assert(offsetof(GenericConfig, Mode2d) == 3520);
static_assert(offsetof(GenericConfig, ToolInit) == 3560);
static_assert(offsetof(GenericConfig, ToolEnd) == 4560);
static_assert(offsetof(GenericConfig, Term) == 5560);

// One slot of the block: its device ini key (the template's name), where it
// lies and how many bytes it holds including the terminator.
struct TemplateSlot {
  TemplateId id;
  const char* key;
  std::size_t offset;
  std::size_t capacity;
};

// The 30 slots in block order.
const TemplateSlot* TemplateSlots();

// The configuration block of the loaded driver; null before the first
// DEV_Load and after DEV_Unload.
GenericConfig* Generic();

// Text of one template of `config` (writable, `TemplateCapacity(id)` bytes).
char* TemplateText(GenericConfig& config, TemplateId id);
std::size_t TemplateCapacity(TemplateId id);

// Text of one template of the loaded driver; "" when nothing is loaded.
const char* LoadedTemplate(TemplateId id);
