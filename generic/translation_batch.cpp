#include "generic/translation_batch.h"

#include "generic/device_settings.h"
#include "generic/read_generic_setup.h"

namespace {

int g_batches_open = 0;

void ReadArcSettings() {
  GenericSettings& g = Settings();
  g.arcAbs = ReadDeviceInt("Setup", "ArcAbs");
  g.absArcEndPoint = ReadDeviceInt("Setup", "AbsArcEndPoint");
  g.absArcCenter = ReadDeviceInt("Setup", "AbsArcCenter");
}

}  // namespace

TranslationBatch::TranslationBatch() {
  if (g_batches_open == 0) ReadArcSettings();
  ++g_batches_open;
}

TranslationBatch::~TranslationBatch() { --g_batches_open; }

void ReadTranslationArcSettings() {
  if (g_batches_open == 0) ReadArcSettings();
}
