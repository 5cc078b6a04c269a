// Translation services: texts, string resources, message boxes and dialogs.
#include "host/substitute/host_state.h"
#include "host/substitute/translation.h"

namespace substitute {
namespace {

const char* TString(const char* text, char* buffer, int size) {
  CopyToBuffer(Translate(text), buffer, size);
  return buffer;
}

// Texts stored in ini files (tool names, labels, units) take the same path
// as every other text: marked ones are translated, the rest stand.
void TStringforINI(const char* text, char* out, int size) { CopyToBuffer(Translate(text), out, size); }

}  // namespace

void FillTranslationServices(TesHostServices& table) {
  table.TString = TString;
  table.TStringforINI = TStringforINI;
}

}  // namespace substitute
