// Every setup dialog hides the host's interface while it runs and shows it
// again however it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tesout/job.h"
#include "host/substitute/substitute_host.h"
#include "tesout/dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/scripted_user.h"
#include "resources/cut.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/setupdlg.h"
#include "resources/tiling.h"
#include "setup/plot_dialog.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Opens four dialogs, each once with OK and once with Cancel, and compares the substitute host's
// hide and show counters from before and after. One run must add exactly one to both counters. A
// dialog added to the table needs its template name, under which the button is queued, and a
// function that opens it.
TEST(HostInterface, EachDialogShowsTheInterfaceAgainAsOftenAsItHidIt) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  CutData record{};
  const Case runs[] = {
      {"PLOTPARAMETERS", [] { DEV_MoveCtrlDlg(nullptr, LibraryInstance()); }},
      {kSetupTemplate, [] { ui::DialogBoxParam(LibraryInstance(), kSetupTemplate, nullptr, SetupDlg, 0); }},
      {kCutTemplate,
       [&] {
         ui::DialogBoxParam(LibraryInstance(), kCutTemplate, nullptr, CutDlg, reinterpret_cast<LPARAM>(&record));
       }},
      {kTilingTemplate, [] { ui::DialogBoxParam(LibraryInstance(), kTilingTemplate, nullptr, TilingDlg, 0); }},
  };
  for (const Case& c : runs) {
    for (int button : {IDOK, IDCANCEL}) {
      // Gives each run fresh settings, so nothing stored by an OK carries over to the next run.
      TempBase base("[Setup]\nplottername=x\nGeneric=1\npage=1000,1000,1000\ntile=0,0,0,0,0,0,0,0\n"
                    "[MoveControl]\nVariables=0\n");
      // Has to be queued before the dialog opens, because run does not return until the dialog has
      // closed.
      ui::script::Queue(Action::Click(button).In(c.name));
      // The counters keep growing from run to run, so only the difference counts.
      substitute::HostRecord before = substitute::Record();
      c.run();
      substitute::HostRecord after = substitute::Record();
      EXPECT_EQ(after.hide_ui_count - before.hide_ui_count, 1) << c.name << " " << button;
      EXPECT_EQ(after.show_ui_count - before.show_ui_count, 1) << c.name << " " << button;
    }
  }
}

}  // namespace
