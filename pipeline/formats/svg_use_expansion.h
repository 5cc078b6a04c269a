// Editors write a shape that repeats once, in <defs> or a <symbol>, and
// draw it with <use> elements. Before the SVG reader walks the document,
// each <use> that names an element of the document is replaced by what it
// draws: a group with the use's transform, its x/y offset and its paint,
// holding a copy of the element (a symbol becomes a nested viewport of the
// use's size). A use that names nothing stays, and is counted as skipped.
#pragma once

#include <libxml/tree.h>

#include <string>

// Replaces the uses below root (in svg and g elements, the drawn part of
// the document). False with *error ("<what>", *line the use's line) when a
// use's offset cannot be read, uses nest more than 16 deep (a use that
// draws itself), or the copies would hold more elements than a design may.
bool ExpandSvgUses(xmlDoc* doc, xmlNode* root, std::string* error, long* line);
