#include "generic/translation_batch.h"

#include "generic/device_settings.h"
#include "generic/read_generic_setup.h"

namespace {

struct HeldSettings {
  int depth = 0;  // batches open
  int prelineStart = 0;
};

HeldSettings g_held;

void ReadArcSettings() {
  GenericSettings& g = Settings();
  g.arcAbs = ReadDeviceInt("Setup", "ArcAbs");
  g.absArcEndPoint = ReadDeviceInt("Setup", "AbsArcEndPoint");
  g.absArcCenter = ReadDeviceInt("Setup", "AbsArcCenter");
}

int ReadPrelineStart() { return ReadDeviceInt("Generic", "PrelineStart"); }

}  // namespace

TranslationBatch::TranslationBatch() {
  if (g_held.depth == 0) {
    ReadArcSettings();
    g_held.prelineStart = ReadPrelineStart();
  }
  ++g_held.depth;
}

TranslationBatch::~TranslationBatch() { --g_held.depth; }

void ReadTranslationArcSettings() {
  if (g_held.depth == 0) ReadArcSettings();
}

int TranslationPrelineStart() { return g_held.depth > 0 ? g_held.prelineStart : ReadPrelineStart(); }
