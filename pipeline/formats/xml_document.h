// XML documents of designs, parsed with libxml2 as outside input: entity
// declarations are refused (no entity expansion, no XML bombs), nothing is
// loaded from outside (no DTD, no external entity, no network), nesting is
// held to libxml2's default depth and the document's size is capped.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "pipeline/formats/source_bytes.h"

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// The most bytes of an XML design (it is held as a document while read).
inline constexpr long long kMaxXmlDesignBytes = 64LL << 20;
// The most elements: each costs a few hundred bytes as a document node.
inline constexpr long kMaxXmlDesignElements = 200000;

// The most attributes of one element (libxml2's check of their names takes
// time quadratic in their number, so they are counted before it parses).
inline constexpr long kMaxXmlAttributes = 1024;

// Parses the design's bytes; null with *error ("<file>:<line>: <reason>")
// when it is not well-formed XML, declares an entity, is too large or has
// too many elements or an element too many attributes.
XmlDocument ParseXmlDesign(SourceBytes* bytes, std::string* error);
