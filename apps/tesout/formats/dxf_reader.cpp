#include "apps/tesout/formats/dxf_reader.h"

bool DxfReader::Open(const std::string& path) { return Fail("DXF designs cannot be read yet", 0); }
