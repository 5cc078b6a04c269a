// Command translation for the NC output manager: a recorded NC command
// record holds its command's template and plotter coordinates; the
// translation rebuilds the command line exactly as direct output sent it,
// with the same templates, values and scaling rule.
//
// The exported default DEV_DefTranslateCommand is declared in
// generic/default_handlers.h: with an empty Text it puts in the template of
// the record's kind (in sent form, with the Term); otherwise it expands the
// template in Text with the record's values. Kinds without a template (plain
// text, tool changes, arcs of devices without arc templates) are left alone.
// Capture mode is on only while it runs. Returns 1 for a kind that has a
// template, 0 otherwise.
#pragma once

#include "tesout/nc_record.h"

// The values of a record's command in the order its template takes them:
// lines (x, y), 3-D lines (x, y, z, w), end-point arcs (E.x, E.y, K.x, K.y),
// centre arcs (K.x, K.y, A, E.x, E.y); the count, 0 for other kinds.
int CommandValues(const NcCommandRecord& record, double values[5]);
