// An element's style attribute, as the SVG reader's parser would take it,
// turned into the stroke and fill attributes it sets, before the parser
// runs: the declarations of each distinct style text are looked up once,
// where the parser would match every property name of every element through
// the locale (editors style each path alike, and that matching cost as much
// as reading the path). Properties the reader does not draw with are
// dropped, as the parser passes over them. A style the parser should see
// itself stays: one that sets a property that places or shapes the element
// (the parser refuses it at the element), or paints in capitals (CSS
// keywords are case-blind, attribute values are not).
#pragma once

#include <libxml/tree.h>

// Of the elements the reader draws (svg, g and the shapes, below root).
void MoveStylesToAttributes(xmlNode* root);
