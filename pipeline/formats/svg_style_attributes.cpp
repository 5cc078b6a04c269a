#include "pipeline/formats/svg_style_attributes.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <svgpp/detail/attribute_id.hpp>
#include <svgpp/detail/names_dictionary.hpp>
#include <svgpp/parser/css_style_iterator.hpp>

namespace {

constexpr const char* kDrawnElements[] = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
// Names the reader refuses in a style (see the reader's error policy).
constexpr const char* kGeometry[] = {"transform", "d", "x", "y", "cx", "cy", "r", "rx", "ry", "width", "height"};

bool OneOf(std::string_view name, const auto& names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// What a style text comes to: kept for the parser, or the attributes it sets.
struct Conversion {
  bool keep = false;
  std::vector<std::pair<const char*, std::string>> attributes;  // in the order given
};

class StyleConverter {
 public:
  const Conversion& Convert(std::string_view style) {
    auto found = done_.find(std::string(style));
    if (found != done_.end()) return found->second;
    Conversion c;
    using Iterator = svgpp::css_style_iterator<const char*>;
    for (Iterator it(style.data(), style.data() + style.size()); !it.eof() && !c.keep; ++it) {
      std::string_view name(it->first.begin(), it->first.size());
      std::string_view value(it->second.begin(), it->second.size());
      svgpp::detail::attribute_id id = Lookup(name);
      if (id == svgpp::detail::unknown_attribute_id) {
        c.keep = OneOf(name, kGeometry);
      } else if (id == svgpp::detail::attribute_id_stroke || id == svgpp::detail::attribute_id_fill) {
        for (char ch : value) c.keep = c.keep || (ch >= 'A' && ch <= 'Z');
        c.attributes.emplace_back(id == svgpp::detail::attribute_id_stroke ? "stroke" : "fill", std::string(value));
      }
    }
    return done_.emplace(std::string(style), std::move(c)).first->second;
  }

 private:
  svgpp::detail::attribute_id Lookup(std::string_view name) {
    auto found = names_.find(std::string(name));
    if (found != names_.end()) return found->second;
    svgpp::detail::attribute_id id = svgpp::detail::css_property_name_to_id_dictionary::find_ignore_case(
        boost::iterator_range<const char*>(name.data(), name.data() + name.size()));
    names_.emplace(std::string(name), id);
    return id;
  }

  std::unordered_map<std::string, Conversion> done_;
  std::unordered_map<std::string, svgpp::detail::attribute_id> names_;
};

void ConvertElement(xmlNode* e, StyleConverter* converter) {
  for (xmlAttr* a = e->properties; a != nullptr; a = a->next) {
    if (a->ns != nullptr || std::strcmp(reinterpret_cast<const char*>(a->name), "style") != 0) continue;
    const xmlNode* text = a->children;
    std::string_view style = text != nullptr && text->content != nullptr ? reinterpret_cast<const char*>(text->content) : "";
    if (text != nullptr && text->next != nullptr) return;  // not one text: left to the parser
    const Conversion& c = converter->Convert(style);
    if (c.keep) return;
    xmlRemoveProp(a);
    for (const auto& [name, value] : c.attributes) {
      xmlSetProp(e, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
    }
    return;
  }
}

void Walk(xmlNode* n, StyleConverter* converter) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || !OneOf(reinterpret_cast<const char*>(n->name), kDrawnElements)) continue;
    ConvertElement(n, converter);
    Walk(n->children, converter);
  }
}

}  // namespace

void MoveStylesToAttributes(xmlNode* root) {
  if (root == nullptr || !OneOf(reinterpret_cast<const char*>(root->name), kDrawnElements)) return;
  StyleConverter converter;
  ConvertElement(root, &converter);
  Walk(root->children, &converter);
}
