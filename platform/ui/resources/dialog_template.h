// Dialog templates as data, and the registry that finds them by module
// instance and name. A template is defined in any .cpp file and registered
// there by a static registrar, so each dialog's resource lives beside no one
// else's:
//
//   using namespace resources;
//   constexpr ControlTemplate kAbortControls[] = {
//       {2, ControlKind::DefPushButton, "(*v*)Cancel", 63, 50, 50, 14},
//       {IDC_STATIC, ControlKind::Static, "(*v*)Cutting to:", 7, 7, 67, 11, kAlignRight},
//   };
//   constexpr DialogTemplate kAbortDlg{"ABORTDLG", "(*v*)Cutting...", 0, 0, 176, 71, kAbortControls};
//   const DialogRegistrar kAbortDlgRegistrar(kAbortDlg);
//
// Positions and sizes are dialog units. Texts are stored as written: a
// "(*v*)" text is translated when the dialog procedure translates its dialog.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/win_constants.h"
#include "tesout/win_types.h"

namespace resources {

// What a control is. Buttons differ in how a click acts: automatic check
// boxes and radio buttons change their own state, plain ones leave it to the
// dialog procedure.
enum class ControlKind : uint8_t {
  Static,           // text label; kAlignRight / kAlignCenter
  GroupBox,         // frame with a caption
  PushButton,
  DefPushButton,    // the dialog's default button (Enter)
  CheckBox,         // plain: the procedure sets the check
  AutoCheckBox,     // toggles itself on a click
  RadioButton,      // plain: the procedure sets the check
  AutoRadioButton,  // checks itself and clears the others of its group
  OwnerDrawButton,  // drawn by the dialog (WM_DRAWITEM)
  Edit,             // one line of text; kReadOnly, kMultiline
  ListBox,          // kSorted, kNotify, kOwnerDrawFixed
  ComboBox,         // drop-down with an edit field; kDropDownList without, kSorted, kOwnerDrawFixed
  HorzScrollBar,
  VertScrollBar,
  ProgressBar,
  Toolbar,          // buttons added at run time (TB_ADDBUTTONS)
  Icon,             // a picture: the icon resource its text names ("#179"), drawn by the window system
};

// Style flags of a control or a dialog (kNoStyle: visible, enabled, nothing
// special); combined with |. A typed field, so an id cannot slip in as a style.
enum ControlStyle : uint32_t {
  kNoStyle = 0,
  kHidden = 1u << 0,          // created not visible
  kDisabled = 1u << 1,        // created disabled
  kGroup = 1u << 2,           // first control of a group (radio buttons, tab order)
  kReadOnly = 1u << 3,        // edit: the user cannot type
  kMultiline = 1u << 4,       // edit: several lines
  kAlignRight = 1u << 5,      // static text alignment
  kAlignCenter = 1u << 6,
  kSorted = 1u << 7,          // list and combo: items kept in case-blind order
  kNotify = 1u << 8,          // list box: notifies (list boxes always do; kept for clarity)
  kOwnerDrawFixed = 1u << 9,  // list and combo: items drawn by the dialog, one height
  kDropDownList = 1u << 10,   // combo: choose from the list only
  kNoTabStop = 1u << 11,      // skipped by the focus when the dialog opens
  kChild = 1u << 12,          // dialog: a child of its parent rather than an owned window
};
constexpr ControlStyle operator|(ControlStyle a, ControlStyle b) {
  return static_cast<ControlStyle>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

struct ControlTemplate {
  int id;                // IDC_STATIC (-1) when no one addresses it
  ControlKind kind;
  const char* text;      // caption, label or initial text; may be null
  int x, y, cx, cy;      // dialog units
  ControlStyle style = kNoStyle;
};

struct DialogTemplate {
  const char* name;      // "ABORTDLG"; numeric resources as "#1850"
  const char* caption;
  int x, y, cx, cy;      // dialog units
  std::span<const ControlTemplate> controls;
  ControlStyle style = kNoStyle;  // kHidden: a modeless dialog starts hidden; kChild
  const char* font = "MS Sans Serif";
  int font_size = 8;     // points
};

// Registers a template of module instance (the template must live as long as
// the program: static data). A second template of the same name in the same
// module is refused (false) and reported on stderr; so is a null instance.
bool RegisterDialogTemplate(HINSTANCE instance, const DialogTemplate* dialog);

// The template called name in module instance, or null. name compares
// without regard to case; a MAKEINTRESOURCE(n) name finds "#n". A null
// instance names no module: nothing is found.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, const char* name);

// Every template of module instance, in name order (checks over all of a
// module's dialogs).
std::vector<const DialogTemplate*> DialogTemplatesOf(HINSTANCE instance);

// Every template registered, with its module: by module, then by name.
struct RegisteredTemplate {
  HINSTANCE instance;
  const DialogTemplate* dialog;
};
std::vector<RegisteredTemplate> AllDialogTemplates();

// Static registrar: registers the template under the module that holds it,
// or under the instance given.
struct DialogRegistrar {
  explicit DialogRegistrar(const DialogTemplate& dialog);
  DialogRegistrar(HINSTANCE instance, const DialogTemplate& dialog);
};

}  // namespace resources
