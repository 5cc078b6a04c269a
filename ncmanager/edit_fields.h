// The number fields of the NC editing dialogs: values shown as the
// device's command would carry them, read back strictly (a text that is
// not a finite number is refused with a notice, never taken as 0).
#pragma once

#include "tesout/win_types.h"

// v brought to three decimals: floor(v x 1000 + 0.5) x 0.001.
double ToThreeDecimals(double v);
// Shows v in control id (shortest exact form, "12.346", "0").
void ShowNumberField(HWND dialog, int id, double v);
// Parses control id's text as a finite number (blanks around it allowed)
// into *v; false when it is not one.
bool ParseNumberField(HWND dialog, int id, double* v);
// As ParseNumberField; a text that is no number shows "(*v*)Please enter a
// number." and gives the field the focus with its text selected.
bool ReadNumberField(HWND dialog, int id, double* v);
// Writes the range limit into control id and shows the range notice
// "(*v*)Resetting value to range limit." over the dialog, the field
// focused with its text selected.
void ResetFieldToLimit(HWND dialog, int id, double limit);
// A notice (a "(*v*)" text, translated) with the dialog's caption; then
// control id gets the focus with its whole text selected (id 0: no field).
void ShowFieldNotice(HWND dialog, int id, const char* text);
