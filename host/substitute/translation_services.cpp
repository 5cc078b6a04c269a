// Translation services: texts, string resources, message boxes and dialogs.
#include "host/substitute/host_state.h"
#include "host/substitute/translation.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/string_table.h"

namespace substitute {
namespace {

const char* TString(const char* text, char* buffer, int size) {
  CopyToBuffer(Translate(text), buffer, size);
  return buffer;
}

// Texts stored in ini files (tool names, labels, units) take the same path
// as every other text: marked ones are translated, the rest stand.
void TStringforINI(const char* text, char* out, int size) { CopyToBuffer(Translate(text), out, size); }

int TLoadString(HINSTANCE instance, int id, char* buffer, int size) {
  CopyToBuffer("", buffer, size);
  const char* text = resources::FindString(instance, id);
  if (text == nullptr) return 0;
  return CopyToBuffer(Translate(text), buffer, size);
}

int TMessageBox(HWND owner, const char* text, const char* caption, unsigned flags) {
  std::string shown = Translate(text);
  if (caption == nullptr) return ui::MessageBox(owner, shown.c_str(), nullptr, flags);
  return ui::MessageBox(owner, shown.c_str(), Translate(caption).c_str(), flags);
}

void TranslateWindowText(HWND window) {
  std::string text = ui::WindowText(window);
  if (text.starts_with(kTranslateMarker)) ui::SetWindowText(window, Translate(text.c_str()).c_str());
}

// The caption and the text of every control.
void TranslateDialog(HWND dialog) {
  if (!ui::IsWindow(dialog)) return;
  TranslateWindowText(dialog);
  for (HWND control : ui::ChildWindows(dialog)) TranslateWindowText(control);
}

}  // namespace

void FillTranslationServices(TesHostServices& table) {
  table.TString = TString;
  table.TStringforINI = TStringforINI;
  table.TLoadString = TLoadString;
  table.TMessageBox = TMessageBox;
  table.TranslateDialog = TranslateDialog;
}

}  // namespace substitute
