// Opens a design in whatever format it is: the one the read options name,
// else the one its extension says, else the one its first bytes say.
#pragma once

#include <memory>
#include <string>

#include "pipeline/formats/design_format.h"
#include "pipeline/formats/design_stream.h"

// The design at path as a stream of host calls (the path's current
// DesignSource when there is one). Null with *error when it cannot be opened.
std::unique_ptr<DesignStream> OpenDesignStream(const std::string& path, const DesignReadOptions& options,
                                               std::string* error);
// The same with the program's read options.
std::unique_ptr<DesignStream> OpenDesignStream(const std::string& path, std::string* error);

// The format the design at path is read in.
DesignFormat ResolveDesignFormat(const std::string& path, const DesignReadOptions& options, std::string* error);
