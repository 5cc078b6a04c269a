// The Path dialog and the folder browser, driven by the scripted user.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/folderdlg.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/pathdlg.h"
#include "tesout/dialogs.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// The dialog is modal, so the whole script has to be queued before RunPath is called. The script
// must end with a click that closes the dialog, because RunPath returns only after that. In() ties
// the action to the Path template, which lets steps for the Path dialog and the folder browser
// share one queue.
void Do(Action action) { ui::script::Queue(action.In(kPathTemplate)); }
void InFolders(std::function<void(HWND)> fn) {
  // The callback runs later, when InFolders has already returned, so fn is captured by copy; a
  // reference to the parameter would dangle. The window is looked up at that moment too, since the
  // folder browser does not exist yet when the step is queued.
  ui::script::Queue(Action::Call([fn] { fn(ui::ActiveModalDialog()); }).In(kFolderTemplate));
}

// Returns what the dialog ended with, which the tests expect to be 1 after OK and 0 after Cancel.
intptr_t RunPath() { return ui::DialogBoxParam(LibraryInstance(), kPathTemplate, nullptr, PathDlg, 0); }

std::string PortSetup(const TempBase& base) {
  // Returns the text from the section header to the end of the ini, so an exact comparison also
  // shows that nothing follows the three keys. A missing section gives an empty string.
  std::string ini = base.ReadDeviceIni();
  size_t at = ini.find("[Port Setup]");
  return at == std::string::npos ? "" : ini.substr(at);
}

// The third case stores the four letters "hpgl" and expects "hpg", so the extension field holds
// three characters. Keys that are missing show as empty fields.
TEST(PathDialog, FieldsShowTheStoredKeysWithinTheirLengths) {
  struct Case {
    const char* ini;
    const char* path;
    const char* name;
    const char* extension;
  } cases[] = {
      {"[Port Setup]\n", "", "", ""},
      {"[Port Setup]\nPath=/srv/out\nFile Name=job\nExtension=plt\n", "/srv/out", "job", "plt"},
      {"[Port Setup]\nExtension=hpgl\n", "", "", "hpg"},
  };
  for (const Case& c : cases) {
    TempBase base(c.ini);
    std::string path, name, extension;
    int focused = 0;
    // The locals are captured by reference, which works because RunPath runs the step before this
    // loop pass ends.
    ui::script::Queue(Action::Call([&] {
      HWND d = ui::ActiveModalDialog();
      path = ui::DlgItemText(d, kPathFolder);
      name = ui::DlgItemText(d, kPathFileName);
      extension = ui::DlgItemText(d, kPathExtension);
      focused = ui::GetDlgCtrlID(ui::GetFocus());
    }).In(kPathTemplate));
    Do(Action::Click(IDCANCEL));
    EXPECT_EQ(RunPath(), 0);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(extension, c.extension);
    EXPECT_EQ(focused, kPathFolder);
  }
}

TEST(PathDialog, OkStoresTheThreeFieldsAndCancelNothing) {
  {
    TempBase base("[Setup]\nplottername=x\n");
    // OK with nothing typed still creates the section, with three empty keys.
    Do(Action::Click(IDOK));
    EXPECT_EQ(RunPath(), 1);
    EXPECT_EQ(PortSetup(base), "[Port Setup]\nPath=\nFile Name=\nExtension=\n");
  }
  {
    TempBase base("[Port Setup]\nPath=/a\n");
    // Path is not typed here. The field was loaded with /a, so OK writes the same value back
    // beside the two new ones.
    Do(Action::Type(kPathFileName, "sign"));
    Do(Action::Type(kPathExtension, "nc"));
    Do(Action::Click(IDOK));
    EXPECT_EQ(RunPath(), 1);
    EXPECT_EQ(PortSetup(base), "[Port Setup]\nPath=/a\nFile Name=sign\nExtension=nc\n");
  }
  {
    TempBase base("[Port Setup]\nPath=/a\n");
    // Comparing the whole file catches a write to any section, not just to the port settings.
    std::string before = base.ReadDeviceIni();
    Do(Action::Type(kPathFileName, "sign"));
    Do(Action::Click(IDCANCEL));
    EXPECT_EQ(RunPath(), 0);
    EXPECT_EQ(base.ReadDeviceIni(), before);
  }
}

TEST(PathDialog, BrowseOpensOnTheSpoolFolderListsRealFoldersAndStoresAtOnce) {
  TempBase base("");
  std::string spool = base.Path("spool");
  mkdir(spool.c_str(), 0700);
  mkdir((spool + "/alpha").c_str(), 0700);
  mkdir((spool + "/beta").c_str(), 0700);
  base.Write("spool/not-a-folder.txt", "x");
  // The ini is written after the base is built because the spool path depends on the temporary
  // folder's own path.
  base.WriteDeviceIni("[Port Setup]\nRemoteSpool=" + spool + "\n");
  std::string shown, picked;
  std::vector<std::string> listed;
  Do(Action::Click(kPathBrowse));
  InFolders([&](HWND d) {
    shown = ui::DlgItemText(d, kFolderPath);
    HWND list = ui::GetDlgItem(d, kFolderList);
    int count = static_cast<int>(ui::SendDlgItemMessage(d, kFolderList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) listed.push_back(ui::ListItemText(list, i));
  });
  // The list is "..", alpha, beta, so index 2 enters beta. Inside beta index 0 is the parent
  // entry, and choosing it leads back to the spool folder, which is why picked equals the starting
  // folder.
  ui::script::Queue(Action::DoubleClick(kFolderList, 2).In(kFolderTemplate));  // into beta
  ui::script::Queue(Action::Select(kFolderList, 0).In(kFolderTemplate));       // ".." chosen: spool
  InFolders([&](HWND d) { picked = ui::DlgItemText(d, kFolderPath); });
  ui::script::Queue(Action::Click(IDOK).In(kFolderTemplate));
  // The Path dialog itself is cancelled. That the new Path is in the ini anyway shows that OK in
  // the browser has stored it.
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunPath(), 0);
  EXPECT_EQ(shown, spool);
  EXPECT_EQ(listed, (std::vector<std::string>{"..", "alpha", "beta"}));
  EXPECT_EQ(picked, spool);
  EXPECT_NE(base.ReadDeviceIni().find("Path=" + spool + "\n"), std::string::npos);
}

TEST(PathDialog, AFolderThatDoesNotExistIsRefused) {
  TempBase base("[Port Setup]\nPath=/a\n");
  Do(Action::Click(kPathBrowse));
  ui::script::Queue(Action::Type(kFolderPath, base.Path("missing")).In(kFolderTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kFolderTemplate));
  // The refused OK leaves the browser open, so it needs a Cancel of its own before the Path dialog
  // can receive its next click.
  ui::script::Queue(Action::Click(IDCANCEL).In(kFolderTemplate));
  Do(Action::Click(IDOK));
  // Cleared just before the run, so the count of one box below covers this dialog alone.
  ui::script::ClearLog();
  EXPECT_EQ(RunPath(), 1);
  // A fatal check, because the next line indexes the first entry.
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Choose an existing folder."), std::string::npos);
  EXPECT_NE(base.ReadDeviceIni().find("Path=/a\n"), std::string::npos);
}

}  // namespace
