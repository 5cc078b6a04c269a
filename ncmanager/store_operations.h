// The store operations of the NC output manager, over the open manager's
// recording file and its command list (when the NC list window is open;
// without it the list side does nothing, as in the tesout program).
// Line i of the list shows record i: its label, renumbered for its place
// among the numbered lines, and its command text translated. The list
// holds no lines of its own: it asks for those it shows (ListRowText), and
// a change of the store only tells it that its rows changed.
#pragma once

#include <cstddef>
#include <string>

#include "tesout/nc_record.h"

struct NcPoint {
  double x = 0, y = 0, z = 0;  // plotter units
};

// The list line of a record: a copy translated (DEV_TranslateCommand), its
// label renumbered for numbered line n (from 1), label and text joined.
// *numbered (may be null) says whether the label stayed non-empty.
std::string ListLineText(const NcCommandRecord& record, int n, bool* numbered = nullptr);

// List line i as the open store makes it now ("" past the end).
std::string ListRowText(std::size_t i);

// Reads record i; false past the end (or with no manager open).
bool ReadCommand(std::size_t i, NcCommandRecord* record);
// How many of records 0..i-1 have a label.
int CountNumbered(std::size_t i);
// The pen position in front of record i: the end point of the last
// geometric record before it, (0, 0, 0) when there is none; for i = 0 the
// start point of record 0.
NcPoint PositionBefore(std::size_t i);

// The index of no record: none follows, or the store could not be changed.
inline constexpr long kNoRecord = -1;

// From record `from` on, the next geometric record starts at p (an arc gets
// its centre, midpoint and radius again from start, end and sweep) and is
// written back in its place; unless no_list, its list line is replaced
// without selecting it. Nothing when no geometric record follows. Returns
// the record's index, or kNoRecord.
long ReconnectNext(std::size_t from, NcPoint p, bool no_list);
// The list lines from i to the end are shown anew, their labels renumbered.
void RenumberFrom(std::size_t i);
// Removes record i: the last one is cut off (line i - 1 selected); any
// other is taken out in one crash-safe step in which the command that
// follows starts where the removed one started, the lines are renumbered
// and line i selected. False when i is past the end or the store could not
// be changed (then nothing changed).
bool RemoveCommand(std::size_t i);
// Inserts record before record w (w up to the count) in one crash-safe
// step in which, unless it is plain text, the next geometric command from
// the old record w on starts at its end point; the list gets its line at w
// (numbered for its place), the lines after it renumbered, and line w
// selected. False with nothing changed (errno set) when the store could not
// be changed.
bool InsertCommandRecord(std::size_t w, const NcCommandRecord& record);
// Replaces record a in one crash-safe step in which the next geometric
// command after it starts at its end point; its list line is replaced and
// selected. False with nothing changed (errno set) when the store could not
// be changed or a is past the end.
bool ReplaceCommandRecord(std::size_t a, const NcCommandRecord& record);
