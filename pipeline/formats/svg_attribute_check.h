// Attribute values the SVG reader's parser reads are ASCII by their grammar
// (lengths, paths, transforms, colours). A byte outside ASCII in one would
// reach the parser's case-folding of keywords as a negative character,
// which it does not define; such a value is refused before the document is
// parsed, with the element's line, as any other invalid value is.
#pragma once

#include <libxml/tree.h>

#include <string>

struct NonAsciiValue {
  const xmlNode* element = nullptr;  // null when every parsed value is ASCII
  std::string attribute;             // "stroke", or "style (fill)" for a declaration in a style
};

// The first value outside ASCII among the attributes the reader parses, of
// the elements it draws (svg, g and the shapes, below root).
NonAsciiValue FindNonAsciiValue(const xmlNode* root);
