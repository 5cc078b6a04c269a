// PNG pictures (as an independent SVG renderer writes them) as one-bit
// rasters: a pixel is set where it is drawn dark enough and opaque enough.
#pragma once

#include <string>

#include "support/e2e_raster.h"

// Reads the PNG at path; a pixel is set when its alpha is above min_alpha
// and its grey level below max_grey (0..255). False with *error.
bool ReadPngRaster(const std::string& path, int min_alpha, int max_grey, Raster* raster, std::string* error);
