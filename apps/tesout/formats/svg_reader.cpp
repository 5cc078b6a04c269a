#include "apps/tesout/formats/svg_reader.h"

bool SvgReader::Open(const std::string& path) { return Fail("SVG designs cannot be read yet", 0); }
