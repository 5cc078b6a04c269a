// tesout dialogs: pictures of every dialog template of the library.
#pragma once

#include <string>

// Renders each registered dialog template, filled with example contents
// and translated by the substitute host on base_dir, to <png_dir>/<template>.png
// through the GUI backend on Qt's offscreen platform (no display needed).
// Writes one line per picture to stdout. Returns 0, or 1 with *error set
// (no GUI backend, an unusable base or folder, a picture not written).
int RenderDialogPictures(const std::string& base_dir, const std::string& png_dir, std::string* error);
