#include "pipeline/formats/svg_use_expansion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "pipeline/formats/xml_document.h"
#include "platform/trim_space.h"

namespace {

constexpr int kMaxUseDepth = 16;
constexpr int kMaxNesting = 256;  // as the parser holds a document
constexpr const char* kXlinkNamespace = "http://www.w3.org/1999/xlink";

bool Named(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// An attribute without a namespace (or with the one given), "" when absent.
std::string Attribute(const xmlNode* n, const char* name, const char* ns = nullptr) {
  xmlChar* value = ns != nullptr ? xmlGetNsProp(n, reinterpret_cast<const xmlChar*>(name),
                                                reinterpret_cast<const xmlChar*>(ns))
                                 : xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

void SetAttribute(xmlNode* n, const char* name, const std::string& value) {
  xmlSetProp(n, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
}

// Levels of elements below and including n.
int Height(const xmlNode* n) {
  int height = 0;
  for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) height = std::max(height, Height(c));
  }
  return height + 1;
}

int Depth(const xmlNode* n) {
  int depth = 0;
  for (; n->parent != nullptr; n = n->parent) ++depth;
  return depth;
}

bool IsAncestor(const xmlNode* a, const xmlNode* n) {
  for (; n != nullptr; n = n->parent) {
    if (n == a) return true;
  }
  return false;
}

long CountElements(const xmlNode* n) {
  long count = 0;
  for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) count += CountElements(c);
  }
  return count + 1;
}

void CollectIds(xmlNode* n, std::map<std::string, xmlNode*>* ids) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    std::string id = Attribute(n, "id");
    if (!id.empty()) ids->emplace(id, n);
    CollectIds(n->children, ids);
  }
}

// A use's x or y: a number in user units ("px" allowed); empty is 0.
bool Offset(const std::string& text, double* value) {
  std::string_view t = TrimSpace(text);
  *value = 0;
  if (t.empty()) return true;
  if (t.size() > 2 && t.substr(t.size() - 2) == "px") t.remove_suffix(2);
  std::string number(t);
  char* end = nullptr;
  *value = std::strtod(number.c_str(), &end);
  return end != number.c_str() && *end == '\0';
}

class UseExpansion {
 public:
  UseExpansion(xmlDoc* doc, xmlNode* root, std::string* error, long* line)
      : doc_(doc), error_(error), line_(line), elements_(CountElements(root)) {
    CollectIds(root, &ids_);
  }

  bool Expand(xmlNode* parent, int depth) {
    for (xmlNode* n = parent->children; n != nullptr; n = n->next) {
      if (Named(n, "use")) {
        xmlNode* group = Replace(n, depth);
        if (group == nullptr) {
          if (!error_->empty()) return false;
          continue;
        }
        n = group;
        if (!Expand(group, depth + 1)) return false;
      } else if (Named(n, "g") || Named(n, "svg")) {
        if (!Expand(n, depth)) return false;
      }
    }
    return true;
  }

 private:
  bool Fail(const xmlNode* use, const std::string& what) {
    *error_ = what;
    *line_ = xmlGetLineNo(use);
    return false;
  }

  // The group that draws the use, in its place; null when the use names
  // nothing (it stays) or on an error.
  xmlNode* Replace(xmlNode* use, int depth) {
    std::string href = Attribute(use, "href");
    if (href.empty()) href = Attribute(use, "href", kXlinkNamespace);
    auto found = href.size() > 1 && href[0] == '#' ? ids_.find(href.substr(1)) : ids_.end();
    if (found == ids_.end()) return nullptr;
    if (IsAncestor(found->second, use)) {
      Fail(use, "SVG error: a <use> draws an element it is part of");
      return nullptr;
    }
    // The copy nests no deeper than the parser lets a document nest.
    if (Depth(use) + Height(found->second) > kMaxNesting) {
      Fail(use, "SVG error: its <use> elements nest the drawing more than " + std::to_string(kMaxNesting) +
                    " levels deep");
      return nullptr;
    }
    if (depth >= kMaxUseDepth) {
      Fail(use, "SVG error: <use> elements nested more than 16 deep (a use that draws itself?)");
      return nullptr;
    }
    double x = 0, y = 0;
    if (!Offset(Attribute(use, "x"), &x) || !Offset(Attribute(use, "y"), &y)) {
      Fail(use, "SVG error: the x or y of a <use> is not a number in user units");
      return nullptr;
    }
    elements_ += CountElements(found->second);
    if (elements_ > kMaxXmlDesignElements) {
      Fail(use, "SVG error: its <use> elements draw more than " + std::to_string(kMaxXmlDesignElements) + " elements");
      return nullptr;
    }
    xmlNode* group = xmlNewDocNode(doc_, use->ns, reinterpret_cast<const xmlChar*>("g"), nullptr);
    // The use's paint and other properties pass to what it draws.
    for (xmlAttr* a = use->properties; a != nullptr; a = a->next) {
      std::string_view name = reinterpret_cast<const char*>(a->name);
      if (name == "x" || name == "y" || name == "width" || name == "height" || name == "href" ||
          name == "transform" || name == "id") {
        continue;
      }
      xmlNode* text = a->children;
      if (a->ns != nullptr || text == nullptr || text->content == nullptr) continue;
      xmlSetProp(group, a->name, text->content);
    }
    std::string transform = Attribute(use, "transform");
    char offset[96];
    std::snprintf(offset, sizeof offset, " translate(%.17g %.17g)", x, y);
    SetAttribute(group, "transform", transform + offset);
    xmlNode* copy = xmlDocCopyNode(found->second, doc_, 1);
    if (copy == nullptr) {
      Fail(use, "SVG error: out of memory copying what a <use> draws");
      xmlFreeNode(group);
      return nullptr;
    }
    if (Named(copy, "symbol") || Named(copy, "svg")) {
      // A symbol is drawn as a viewport of the use's size (default: 100%).
      xmlNodeSetName(copy, reinterpret_cast<const xmlChar*>("svg"));
      for (const char* side : {"width", "height"}) {
        std::string given = Attribute(use, side);
        if (!given.empty()) SetAttribute(copy, side, given);
      }
      xmlUnsetProp(copy, reinterpret_cast<const xmlChar*>("x"));
      xmlUnsetProp(copy, reinterpret_cast<const xmlChar*>("y"));
    }
    xmlAddChild(group, copy);
    // A use that another use names is drawn by its group from now on.
    auto self = ids_.find(Attribute(use, "id"));
    if (self != ids_.end() && self->second == use) self->second = group;
    xmlReplaceNode(use, group);
    xmlFreeNode(use);
    return group;
  }

  xmlDoc* doc_;
  std::string* error_;
  long* line_;
  long elements_;
  std::map<std::string, xmlNode*> ids_;
};

}  // namespace

bool ExpandSvgUses(xmlDoc* doc, xmlNode* root, std::string* error, long* line) {
  error->clear();
  *line = 0;
  UseExpansion expansion(doc, root, error, line);
  return expansion.Expand(root, 0);
}
