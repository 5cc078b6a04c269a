#include "pipeline/formats/xml_document.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace {

// Counts the attributes of each start tag in the raw bytes, ahead of the
// parser: the '=' signs between a '<' and its '>', outside quoted values.
struct AttributeCounter {
  enum class At { Text, TagStart, Tag, Quoted } at = At::Text;
  char quote = 0;
  long count = 0;
  long line = 1;
  long too_many_line = 0;  // the line of the first element over the cap

  // False once an element has more than kMaxXmlAttributes attributes.
  bool Take(const char* data, long size) {
    for (long i = 0; i < size && too_many_line == 0; ++i) Step(data[i]);
    return too_many_line == 0;
  }
  void Step(char c) {
    if (c == '\n') ++line;
    // '<' stands in no attribute value: it starts the next tag wherever
    // the count was (a stray quote in a comment is left behind).
    if (c == '<') {
      at = At::TagStart;
      return;
    }
    switch (at) {
      case At::Text:
        break;
      case At::TagStart:  // declarations, comments and instructions are no elements
        at = c == '!' || c == '?' || c == '/' ? At::Text : At::Tag;
        count = 0;
        break;
      case At::Tag:
        if (c == '>') {
          at = At::Text;
        } else if (c == '"' || c == '\'') {
          at = At::Quoted;
          quote = c;
        } else if (c == '=' && ++count > kMaxXmlAttributes) {
          too_many_line = line;
        }
        break;
      case At::Quoted:
        if (c == quote) at = At::Tag;
        break;
    }
  }
};

struct ParseState {
  SourceBytes* bytes = nullptr;
  long long read = 0;
  bool too_large = false;
  AttributeCounter attributes;
  bool entity = false;
  long elements = 0;
  bool too_many_elements = false;
  int entity_line = 0;
  std::string first_error;
  int first_error_line = 0;
  xmlParserCtxtPtr context = nullptr;
};

int ReadDesign(void* state_pointer, char* buffer, int size) {
  auto* state = static_cast<ParseState*>(state_pointer);
  long n = state->bytes->Read(buffer, static_cast<std::size_t>(size));
  if (n < 0) return -1;
  state->read += n;
  if (state->read > kMaxXmlDesignBytes) {
    state->too_large = true;
    return -1;
  }
  if (!state->attributes.Take(buffer, n)) return -1;
  return static_cast<int>(n);
}

int CloseDesign(void*) { return 0; }

// The parse in progress (the parser resets its context's private field).
thread_local ParseState* g_parse = nullptr;

void RefuseEntity(void* context_pointer, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto context = static_cast<xmlParserCtxtPtr>(context_pointer);
  ParseState* state = g_parse;
  if (!state->entity) {
    state->entity = true;
    state->entity_line = xmlSAX2GetLineNumber(context);
  }
  xmlStopParser(context);
}

void KeepFirstError(void* state_pointer, xmlErrorPtr error) {
  auto* state = static_cast<ParseState*>(state_pointer);
  if (error == nullptr || error->level < XML_ERR_ERROR || !state->first_error.empty()) return;
  state->first_error = error->message != nullptr ? error->message : "malformed XML";
  // Some messages add a second line (the bytes in question): one line is kept.
  state->first_error = state->first_error.substr(0, state->first_error.find('\n'));
  while (!state->first_error.empty() && (state->first_error.back() == '\n' || state->first_error.back() == ' ')) {
    state->first_error.pop_back();
  }
  state->first_error_line = error->line;
}

// Counts elements on their way into the document and stops the parser
// past the cap.
void CountElement(void* context_pointer, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces_count, const xmlChar** namespaces, int attributes_count, int defaulted,
                  const xmlChar** attributes) {
  ParseState* state = g_parse;
  if (++state->elements > kMaxXmlDesignElements) {
    state->too_many_elements = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context_pointer));
    return;
  }
  xmlSAX2StartElementNs(context_pointer, localname, prefix, uri, namespaces_count, namespaces, attributes_count,
                        defaulted, attributes);
}

// Nothing outside the design is ever read.
xmlParserInputPtr NoExternalEntities(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

}  // namespace

XmlDocument ParseXmlDesign(SourceBytes* bytes, std::string* error) {
  xmlSetExternalEntityLoader(NoExternalEntities);
  ParseState state;
  state.bytes = bytes;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) {
    *error = bytes->path() + ": out of memory reading the XML";
    return nullptr;
  }
  g_parse = &state;
  context->sax->entityDecl = RefuseEntity;
  context->sax->startElementNs = CountElement;
  xmlSetStructuredErrorFunc(&state, KeepFirstError);
  xmlDoc* doc = xmlCtxtReadIO(context, ReadDesign, CloseDesign, &state, bytes->path().c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOWARNING);
  bool well_formed = context->wellFormed != 0;
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlFreeParserCtxt(context);
  g_parse = nullptr;
  XmlDocument document(doc);
  const std::string& path = bytes->path();
  if (state.too_large) {
    *error = path + ": the SVG design is larger than 64 MiB";
  } else if (state.attributes.too_many_line != 0) {
    *error = path + ":" + std::to_string(state.attributes.too_many_line) + ": an element has more than " +
             std::to_string(kMaxXmlAttributes) + " attributes";
  } else if (state.too_many_elements) {
    *error = path + ": the SVG design has more than " + std::to_string(kMaxXmlDesignElements) + " elements";
  } else if (!bytes->error().empty()) {
    *error = bytes->error();
  } else if (state.entity) {
    *error = path + ":" + std::to_string(state.entity_line) +
             ": the document declares an entity; entity declarations are refused";
  } else if (!state.first_error.empty() || !well_formed || document == nullptr) {
    *error = path + ":" + std::to_string(state.first_error_line) + ": not well-formed XML: " +
             (state.first_error.empty() ? "the document ends early" : state.first_error);
  } else {
    return document;
  }
  return nullptr;
}
