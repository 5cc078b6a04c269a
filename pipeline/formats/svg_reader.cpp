#include "pipeline/formats/svg_reader.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>

#include <boost/exception/get_error_info.hpp>
#include <boost/mpl/set.hpp>
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>

#include "pipeline/formats/source_bytes.h"
#include "pipeline/formats/svg_attribute_check.h"
#include "pipeline/formats/svg_outline.h"
#include "pipeline/formats/svg_style_attributes.h"
#include "pipeline/formats/svg_use_expansion.h"
#include "pipeline/formats/xml_document.h"

namespace {

namespace tag = svgpp::tag;

constexpr double kCmPerPx = 2.54 / 96;
constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";

// A paint as far as layers go: none, or a colour (a gradient or pattern
// is one more colour of its own).
struct Paint {
  bool set = false;   // given on the element or an ancestor
  bool none = false;
  std::string name;   // "#rrggbb", "currentColor", "paint server"
};

struct ElementState {
  Affine map;                   // user space to design cm
  Paint stroke, fill;
  bool shape_started = false;   // the element's first path segment came
  bool skip_shape = false;      // neither stroked nor filled
};

std::string ColourName(int rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
  return text;
}

// What svgpp tells about the document, turned into the outline's calls.
class SvgContext {
 public:
  SvgContext(ConvertedDesign* out) : outline_(out, SvgReader::kTolerance) { stack_.emplace_back(); }

  long invisible() const { return invisible_; }

  // An element's paint is read here, each distinct stroke or fill text
  // parsed once (by svgpp's paint parser, into the set() calls below): an
  // editor gives every path the same few, and parsing a paint costs as much
  // as the rest of the element.
  void on_enter_element(tag::element::any, const xmlNode* node) {
    stack_.push_back(Child());
    ReadPaint(node);
  }
  // The outermost element is entered without a context of its own: its
  // paint is the first state's.
  void ReadPaint(const xmlNode* node) {
    const xmlAttr* stroke = nullptr;
    const xmlAttr* fill = nullptr;
    const xmlAttr* style = nullptr;
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
      if (a->ns != nullptr && std::strcmp(reinterpret_cast<const char*>(a->ns->href), kSvgNamespace) != 0) continue;
      const char* name = reinterpret_cast<const char*>(a->name);
      if (std::strcmp(name, "stroke") == 0) stroke = a;
      if (std::strcmp(name, "fill") == 0) fill = a;
      if (std::strcmp(name, "style") == 0) style = a;
    }
    try {
      if (stroke != nullptr) TakePaint(tag::attribute::stroke(), ValueOf(stroke), &stroke_cache_, &Top().stroke);
      if (fill != nullptr) TakePaint(tag::attribute::fill(), ValueOf(fill), &fill_cache_, &Top().fill);
      // A style left to the parser (pipeline/formats/svg_style_attributes.h):
      // its paint outweighs the attributes.
      if (style != nullptr) TakeStylePaint(ValueOf(style));
    } catch (...) {
      paint_line_ = xmlGetLineNo(node);
      throw;
    }
  }
  // The line of the element whose paint could not be read, 0 when none.
  long paint_line() const { return paint_line_; }
  void on_exit_element() { stack_.pop_back(); }

  void transform_matrix(const boost::array<double, 6>& m) {
    Top().map = Top().map.After(Affine{m[0], m[1], m[2], m[3], m[4], m[5]});
  }

  // The outermost viewport turns the user's y-down page into the design's
  // centimetres with y up; a nested one is placed where it says.
  void set_viewport(double x, double y, double width, double height) {
    if (!root_seen_) {
      root_seen_ = true;
      root_width_ = width;
      root_height_ = height;
      Top().map = Affine{kCmPerPx, 0, 0, -kCmPerPx, 0, height * kCmPerPx};
      return;
    }
    Top().map = Top().map.After(Affine::Translate(x, y));
  }
  void set_viewbox_transform(double tx, double ty, double sx, double sy, bool) {
    Top().map = Top().map.After(Affine::Translate(tx, ty)).After(Affine::Scale(sx, sy));
  }
  void set_viewbox_size(double, double) {}
  void get_reference_viewport_size(double& width, double& height) {
    width = root_width_;
    height = root_height_;
  }
  void disable_rendering() { Top().skip_shape = true; }

  void set(tag::attribute::stroke, tag::value::none) { SetNone(&Top().stroke); }
  void set(tag::attribute::fill, tag::value::none) { SetNone(&Top().fill); }
  void set(tag::attribute::stroke, tag::value::currentColor) { SetName(&Top().stroke, "currentColor"); }
  void set(tag::attribute::fill, tag::value::currentColor) { SetName(&Top().fill, "currentColor"); }
  void set(tag::attribute::stroke, int rgb) { SetName(&Top().stroke, ColourName(rgb)); }
  void set(tag::attribute::fill, int rgb) { SetName(&Top().fill, ColourName(rgb)); }
  template <class... Rest>
  void set(tag::attribute::stroke, int rgb, const Rest&...) { SetName(&Top().stroke, ColourName(rgb)); }
  template <class... Rest>
  void set(tag::attribute::fill, int rgb, const Rest&...) { SetName(&Top().fill, ColourName(rgb)); }
  template <class First, class... Rest>
  void set(tag::attribute::stroke, const First&, const Rest&...) { SetName(&Top().stroke, "paint server"); }
  template <class First, class... Rest>
  void set(tag::attribute::fill, const First&, const Rest&...) { SetName(&Top().fill, "paint server"); }

  void path_move_to(double x, double y, tag::coordinate::absolute) {
    if (Shape()) Check(outline_.MoveTo(x, y));
  }
  void path_line_to(double x, double y, tag::coordinate::absolute) {
    if (Shape()) Check(outline_.LineTo(x, y));
  }
  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y, tag::coordinate::absolute) {
    if (Shape()) Check(outline_.CubicTo(x1, y1, x2, y2, x, y));
  }
  void path_quadratic_bezier_to(double x1, double y1, double x, double y, tag::coordinate::absolute) {
    if (Shape()) Check(outline_.QuadraticTo(x1, y1, x, y));
  }
  void path_elliptical_arc_to(double rx, double ry, double rotation, bool large_arc, bool sweep, double x, double y,
                              tag::coordinate::absolute) {
    if (Shape()) Check(outline_.ArcTo(rx, ry, rotation, large_arc, sweep, x, y));
  }
  void path_close_subpath() {
    if (Shape()) Check(outline_.Close());
  }
  void path_exit() {}

 private:
  using PaintCache = std::unordered_map<std::string, Paint>;
  template <class AttributeTag>
  void TakePaint(AttributeTag attribute, std::string value, PaintCache* cache, Paint* paint) {
    auto found = cache->find(value);
    if (found != cache->end()) {
      *paint = found->second;
      return;
    }
    svgpp::value_parser<tag::type::paint>::parse(attribute, *this,
                                                 boost::iterator_range<const char*>(value.data(), value.data() + value.size()),
                                                 tag::source::attribute());
    cache->emplace(std::move(value), *paint);
  }
  // The stroke and fill declarations of a style, as CSS reads them.
  void TakeStylePaint(const std::string& style) {
    using Iterator = svgpp::css_style_iterator<const char*>;
    for (Iterator it(style.data(), style.data() + style.size()); !it.eof(); ++it) {
      svgpp::detail::attribute_id id = svgpp::detail::css_property_name_to_id_dictionary::find_ignore_case(it->first);
      if (id == svgpp::detail::attribute_id_stroke) {
        svgpp::value_parser<tag::type::paint>::parse(tag::attribute::stroke(), *this, it->second, tag::source::css());
      } else if (id == svgpp::detail::attribute_id_fill) {
        svgpp::value_parser<tag::type::paint>::parse(tag::attribute::fill(), *this, it->second, tag::source::css());
      }
    }
  }
  static std::string ValueOf(const xmlAttr* a) {
    const xmlNode* text = a->children;
    if (text != nullptr && text->content != nullptr && text->next == nullptr) {
      return reinterpret_cast<const char*>(text->content);
    }
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    std::string out = v != nullptr ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
  }

  ElementState& Top() { return stack_.back(); }
  // A child inherits the map and paint; the rest is its own.
  ElementState Child() const {
    ElementState child;
    child.map = stack_.back().map;
    child.stroke = stack_.back().stroke;
    child.fill = stack_.back().fill;
    return child;
  }
  static void SetNone(Paint* p) {
    p->set = true;
    p->none = true;
    p->name.clear();
  }
  static void SetName(Paint* p, std::string name) {
    p->set = true;
    p->none = false;
    p->name = std::move(name);
  }
  // At an element's first segment: its layer, or that it is not drawn.
  bool Shape() {
    ElementState& e = Top();
    if (!e.shape_started) {
      e.shape_started = true;
      // SVG fills black when no fill is given; stroking is off by default.
      bool stroked = e.stroke.set && !e.stroke.none;
      bool filled = !e.fill.set || !e.fill.none;
      if (!e.skip_shape && !stroked && !filled) ++invisible_;
      e.skip_shape = e.skip_shape || (!stroked && !filled);
      if (!e.skip_shape) {
        std::string layer = stroked ? e.stroke.name : e.fill.set ? e.fill.name : "#000000";
        Check(outline_.BeginShape(e.map, layer));
      }
    }
    return !e.skip_shape && !failed_;
  }
  void Check(bool ok) {
    if (!ok) failed_ = true;
  }

  SvgOutline outline_;
  std::vector<ElementState> stack_;
  bool root_seen_ = false;
  double root_width_ = 0, root_height_ = 0;
  long invisible_ = 0;
  bool failed_ = false;
  PaintCache stroke_cache_, fill_cache_;
  long paint_line_ = 0;
};

// Hands svgpp's traversal the element's node as it enters it.
struct NodeContexts {
  template <class ParentContext, class ElementTag>
  struct apply {
    class type : boost::noncopyable {
     public:
      type(ParentContext& context, const xmlNode* node) : context_(context) {
        context_.on_enter_element(ElementTag(), node);
      }
      ParentContext& get() const { return context_; }
      void on_exit_element() const { context_.on_exit_element(); }

     private:
      ParentContext& context_;
    };
  };
};

// Path data and polyline points are taken after the element's transform
// and paint, so each segment is drawn as it is parsed.
struct AttributeTraversal : svgpp::policy::attribute_traversal::default_policy {
  struct get_deferred_attributes_by_element {
    template <class ElementTag>
    struct apply {
      typedef boost::mpl::empty_sequence type;
    };
  };
};

// A style property of newer SVG that places or shapes what is drawn; the
// reader takes these only as attributes, so a style that sets one is refused
// rather than drawn elsewhere than the editor shows it.
class GeometryStyleError : public svgpp::exception_base {
 public:
  explicit GeometryStyleError(const std::string& name)
      : message_("the style property \"" + name + "\" is not read: give it as an attribute") {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

template <class Name>
std::string NameText(const Name& name) {
  std::string text;
  for (auto c : name) text.push_back(static_cast<char>(c));
  return text;
}

// Elements, attributes and style properties svgpp does not know (an
// editor's own, accessibility and scripting attributes, newer painting
// properties) change nothing that is cut and are passed over.
struct ErrorPolicy : svgpp::policy::error::raise_exception<SvgContext> {
  template <class XMLElement, class ElementName>
  static bool unknown_element(const SvgContext&, const XMLElement&, const ElementName&) {
    return true;
  }
  template <class XMLAttribute, class AttributeName>
  static bool unknown_attribute(const SvgContext&, const XMLAttribute&, const AttributeName&,
                                BOOST_SCOPED_ENUM(svgpp::detail::namespace_id), tag::source::attribute) {
    return true;
  }
  template <class XMLAttribute, class AttributeName>
  static bool unknown_attribute(const SvgContext&, const XMLAttribute&, const AttributeName& name, tag::source::css) {
    static const char* const kGeometry[] = {"transform", "d", "x", "y", "cx", "cy", "r", "rx", "ry", "width", "height"};
    std::string text = NameText(name);
    for (const char* g : kGeometry) {
      if (text == g) throw GeometryStyleError(text);
    }
    return true;
  }
};

typedef boost::mpl::set<tag::element::svg, tag::element::g, tag::element::path, tag::element::rect,
                        tag::element::circle, tag::element::ellipse, tag::element::line, tag::element::polyline,
                        tag::element::polygon>::type DrawnElements;

typedef boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type DrawnAttributes;

typedef svgpp::document_traversal<
    svgpp::processed_elements<DrawnElements>, svgpp::processed_attributes<DrawnAttributes>,
    svgpp::viewport_policy<svgpp::policy::viewport::calculate>,
    svgpp::basic_shapes_policy<svgpp::policy::basic_shapes::all_to_path>,
    svgpp::error_policy<ErrorPolicy>, svgpp::context_factories<NodeContexts>>
    Traversal;

bool IsElement(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Text, images, clip paths and uses that name no element, which are not
// cut; their insides are not counted.
long CountSkipped(const xmlNode* n) {
  long count = 0;
  for (; n != nullptr; n = n->next) {
    if (IsElement(n, "text") || IsElement(n, "image") || IsElement(n, "clipPath") || IsElement(n, "use")) {
      ++count;
    } else if (n->type == XML_ELEMENT_NODE) {
      count += CountSkipped(n->children);
    }
  }
  return count;
}

}  // namespace

bool SvgReader::Open(const std::string& path) {
  SetPath(path);
  SourceBytes bytes;
  std::string error;
  if (!bytes.Open(path, &error)) return FailWith(error);
  XmlDocument doc = ParseXmlDesign(&bytes, &error);
  if (doc == nullptr) return FailWith(error);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || !IsElement(root, "svg")) return Fail("the document is not an SVG image (no <svg> root)", 0);
  long use_line = 0;
  if (!ExpandSvgUses(doc.get(), root, &error, &use_line)) return Fail(error, use_line);
  NonAsciiValue bad = FindNonAsciiValue(root);
  if (bad.element != nullptr) {
    return Fail("SVG error: the " + bad.attribute + " value holds a character outside ASCII",
                xmlGetLineNo(bad.element));
  }
  MoveStylesToAttributes(root);
  SvgContext context(this);
  try {
    context.ReadPaint(root);
    Traversal::load_document(root, context);
  } catch (const std::exception& e) {
    long line = 0;
    typedef boost::error_info<svgpp::tag::error_info::xml_element, xmlNode*> ElementInfo;
    if (const auto* info = dynamic_cast<const boost::exception*>(&e)) {
      if (xmlNode* const* node = boost::get_error_info<ElementInfo>(*info)) line = xmlGetLineNo(*node);
    }
    if (context.paint_line() > 0) line = context.paint_line();
    return Fail(std::string("SVG error: ") + e.what(), line);
  } catch (...) {
    return Fail("SVG error", 0);
  }
  if (failed()) return false;
  long skipped = CountSkipped(root->children);
  long invisible = context.invisible();
  if (skipped > 0 || invisible > 0) {
    std::string notice = path + ": skipped";
    if (skipped > 0) {
      notice += " " + std::to_string(skipped) + " text, image, clip path or use element" + (skipped == 1 ? "" : "s") +
                " (convert text to paths first)";
    }
    if (invisible > 0) {
      notice += std::string(skipped > 0 ? " and" : "") + " " + std::to_string(invisible) + " shape" +
                (invisible == 1 ? "" : "s") + " neither stroked nor filled";
    }
    SetNotice(notice);
  }
  if (skipped == 0) return Finish();
  return Finish("it holds only text, images, clip paths or uses of no element, which are not cut: convert text to paths first");
}
