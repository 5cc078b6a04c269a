// The driver state: the module-wide state of the open job (one job at a
// time, host thread only, unguarded). The movement primitives, the depth,
// pen and tool changes, the pauses and the default slots read and write it
// in place; the generic driver below keeps its own (generic/command_lines.h),
// and the NC record being filled is the recording's
// (transport/current_record.h).
//
// Positions and depths exist once per coordinate variant: the long variant
// uses only State().lng, the double variant only State().dbl. All of them
// are plotter units (depths in Z units, "ZRes" per inch, positive downwards).
//
// The job-started flag is kept apart (frontend/job_started.h) because
// DEV_Load clears it.
#pragma once

#include <cstdint>

struct JobRecord;

// Per-variant copy of positions and depths, long variant (32-bit).
struct LongState {
  int32_t x = 0, y = 0;                    // absolute position since the job start or DEV_Home
  int32_t pending_dx = 0, pending_dy = 0;  // pen-up displacement not yet sent
  int32_t requested_depth = 0;             // asked for by DEV_ChangeDepthCm; sent before the next pen-down move
  int32_t current_depth = 0;               // last passed to the _ChangeDepth slot
  int32_t z_offset = 0;                    // set by DEV_Home, added to depths in absolute Z mode
  int32_t depth_track = 0;                 // accumulated Z of 3-D moves since the last DEV_Set3dMode
};

// Per-variant copy of positions and depths, double variant.
struct DoubleState {
  double x = 0, y = 0;
  double pending_dx = 0, pending_dy = 0;
  double requested_depth = 0;
  double current_depth = 0;
  double z_offset = 0;
  double depth_track = 0;
};

// The last pen of a job that has changed no pen yet: the first pen asked
// for is always changed to (a negative pen never is).
inline constexpr int kNoPen = -1;

struct DriverState {
  // Copies of job words and rows of the job's tool column (set at every DEV_Initial).
  int continuation = 0;     // job word 96: this part continues an open job
  int transport_pause = 0;  // job word 97: pauses go to the output transport
  int tool_kind = 0;        // job word 3
  int arc_support = 0;      // row 16: non-zero lets the generic driver send arc commands
  int pause_mask = 0;       // low 16 bits of row 17, with kinds 32 and 64 always added
  int pen_dn_value = 0;     // row 0: value given to the PenDn template (a Dwell variable overrides it)
  int pen_up_value = 0;     // row 1: value given to the PenUp template (likewise)
  int z_value = 0;          // row 2: second value of MoveZ, lift height of "ZMoveUpDn"

  // Pen-up buffering switch in effect: [Setup] "BufferPenUps" as read at
  // DEV_Initial, turned off and on by the job lifecycle and FlushPenUpMoves.
  int buffer_pen_ups = 0;

  int pen_state = 0;        // pen state last passed to the movement slot: 0 up, 1 down
  // 1 after a media advance: the device's pen stands at no known point, so
  // the generic movement sends the next move explicitly (even of length 0).
  int position_unknown = 0;
  int pending_count = 0;    // pen-up moves merged into the pending displacement

  LongState lng;
  DoubleState dbl;

  double z_surface = 0;     // cm, accumulated surface offset (SetZSurface)

  int requested_plot_mode = 0;  // 0 line mode, 1 curve mode
  int current_plot_mode = 0;
  int curve_move_count = 0;     // pen-down moves since curve mode was entered
  int mode_3d = 0;              // value last given to DEV_Set3dMode

  int requested_pen = 0;        // pen set by DEV_ChangePen (not reset by a job)
  int last_pen = kNoPen;        // pen last passed to the _ChangePen slot

  int last_tool_id = 0;         // identifier of the last tool pause
  int last_material_id = 0;     // identifier of the last material pause
  int first_tool = 1;           // 1 until the first DEV_ChangeTool of the job
};

// The one driver state of the library.
DriverState& State();

// The setup of a job (every DEV_Initial) or of a translation of recorded
// commands: the generic driver's settings for tool column t
// (ReadGenericSetup), then the driver state's copies of the column's rows
// and of "BufferPenUps", with the modes of the last job reset.
void ReadJobSetup(const JobRecord& job, int t);

// Resets of the first DEV_Initial of a job: clears the current NC command
// record and its start point (transport/current_record.h), zeroes both
// variants' positions, pending pen-up displacements, requested and current
// depths, and closes a line left open (generic/command_lines.h).
void ResetJobStartState();
