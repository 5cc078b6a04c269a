#include "pipeline/formats/svg_attribute_check.h"

#include <cstring>
#include <string_view>

#include "platform/trim_space.h"

namespace {

// The elements the reader draws and descends into.
constexpr const char* kDrawnElements[] = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
// Their attributes that the parser reads, and the style declarations it reads.
constexpr const char* kParsedAttributes[] = {"d",  "points", "x",  "y",      "x1",    "y1",      "x2",
                                             "y2", "cx",     "cy", "r",      "rx",    "ry",      "width",
                                             "height", "viewBox", "preserveAspectRatio", "transform", "stroke", "fill"};

bool OneOf(std::string_view name, const auto& names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The first declaration of a style attribute the parser reads whose value
// is not ASCII ("" when none).
std::string NonAsciiDeclaration(std::string_view style) {
  while (!style.empty()) {
    std::size_t end = style.find(';');
    std::string_view declaration = style.substr(0, end);
    std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos) {
      std::string_view name = TrimSpace(declaration.substr(0, colon));
      if (OneOf(name, kParsedAttributes) && !IsAscii(declaration.substr(colon + 1))) return std::string(name);
    }
    if (end == std::string_view::npos) break;
    style.remove_prefix(end + 1);
  }
  return "";
}

// The attribute's value as libxml2 holds it (one text child), or "".
std::string_view ValueOf(const xmlAttr* a) {
  const xmlNode* text = a->children;
  if (text == nullptr || text->content == nullptr) return {};
  return reinterpret_cast<const char*>(text->content);
}

bool CheckElement(const xmlNode* e, NonAsciiValue* found) {
  for (const xmlAttr* a = e->properties; a != nullptr; a = a->next) {
    if (a->ns != nullptr) continue;  // another vocabulary's attribute: not parsed
    std::string_view name = reinterpret_cast<const char*>(a->name);
    std::string_view value = ValueOf(a);
    if (name == "style") {
      std::string declaration = NonAsciiDeclaration(value);
      if (!declaration.empty()) {
        *found = {e, "style (" + declaration + ")"};
        return false;
      }
    } else if (OneOf(name, kParsedAttributes) && !IsAscii(value)) {
      *found = {e, std::string(name)};
      return false;
    }
  }
  return true;
}

bool Walk(const xmlNode* n, NonAsciiValue* found) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || !OneOf(reinterpret_cast<const char*>(n->name), kDrawnElements)) continue;
    if (!CheckElement(n, found) || !Walk(n->children, found)) return false;
  }
  return true;
}

}  // namespace

NonAsciiValue FindNonAsciiValue(const xmlNode* root) {
  NonAsciiValue found;
  if (root != nullptr && OneOf(reinterpret_cast<const char*>(root->name), kDrawnElements) && CheckElement(root, &found)) {
    Walk(root->children, &found);
  }
  return found;
}
