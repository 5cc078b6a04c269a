// The device settings a command's translation reads (the arc settings, into
// the generic settings). Translations in a row (a listing of the store)
// open a TranslationBatch: the settings are read once when the outermost
// batch starts and held until it ends, instead of once for every command.
// Outside a batch every translation reads them afresh, so a change of the
// device's ini between two translations is seen.
#pragma once

class TranslationBatch {
 public:
  TranslationBatch();
  ~TranslationBatch();
  TranslationBatch(const TranslationBatch&) = delete;
  TranslationBatch& operator=(const TranslationBatch&) = delete;
};

// ArcAbs, AbsArcEndPoint and AbsArcCenter into the generic settings, from
// the device's ini (nothing while a batch holds them).
void ReadTranslationArcSettings();
