// The job options a script gives on the command line (`tesout plot
// --tool-path ...`): each is written into the record a dialog would write it
// to, so that the job reads them as it reads a dialog's choices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pipeline/job_options/job_settings.h"

struct PlotChoices {
  std::optional<ToolPathMode> tool_path;
  bool passes = false;
  std::optional<double> blade_offset_mm;
  std::optional<double> overcut_mm;
  std::optional<double> weed_border_mm;  // the weed margin; 0 when none given
  bool registration_marks = false;
  bool by_colour = false;
  std::vector<int> layers;               // empty: the whole design
  bool sort = false;
  std::optional<StartPoint> start_point;
  std::optional<int32_t> smoothing;      // 368 Low, 369 Medium, 370 High
};

// One job option of the command line: its name, its value's name (null: a
// flag; `inline_value`: a flag that may take "=VALUE"), its help line and
// the problem when its value is wrong.
struct PlotChoiceOption {
  const char* name;
  const char* value;
  const char* inline_value;
  const char* help;
  const char* needs;
};
const std::vector<PlotChoiceOption>& PlotChoiceOptions();

// Sets the choice of option `name` (one of PlotChoiceOptions) to value ("" for
// a flag given without one). False with *error when the value is wrong.
bool SetPlotChoice(const std::string& name, const std::string& value, PlotChoices* choices, std::string* error);

// Writes the choices into the job's records as the Plot, Move Control, Tool
// Path Options, Sort and routing dialogs would.
void ApplyPlotChoices(const PlotChoices& choices, JobSettings* settings);

// The settings a job runs with once the dialogs are done: the routing
// parameters loaded when the job cuts tool paths or passes, then the
// choices written over them all.
void PrepareJobSettings(const PlotChoices& choices, JobSettings* settings);
