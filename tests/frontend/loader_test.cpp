// Driver loading: binding the slot table to a driver library or to the
// generic defaults, the [Setup] keys DEV_Load reads, refused names, and the
// blocks it allocates.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "generic/default_handlers.h"
#include "generic/driver_blocks.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "frontend/slot_table.h"
#include "platform/dynlib/dynamic_library.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"
#include "support/loader_base.h"

namespace {

// Loads need a plottername: without it the host warns and DEV_Load returns 0, as
// NamesThatStopTheLoad shows. Tests therefore append their own [Setup] keys to this text.
const char kPlotter[] = "[Setup]\nplottername=Test Plotter\n";

// Every long-variant slot that move_only.so does not export holds its default.
void ExpectLongDefaultsExceptMovement(const DriverSlots& s) {
  // The dialog slot is the one whose default is a dialog procedure rather than a DEV_Def function.
  EXPECT_EQ(s.MoveCtrlDlg, &MoveCtrlDlgProc);
  EXPECT_EQ(s.LoadPenData, &DEV_DefLoadPenData);
  EXPECT_EQ(s.Initial, &DEV_DefInitial);
  EXPECT_EQ(s.SetPlotMode, &DEV_DefSetPlotMode);
  EXPECT_EQ(s.tile_plotter, &DEV_DefTilePlotter);
  EXPECT_EQ(s.ChangeDepth, &DEV_DefChangeDepth);
  EXPECT_EQ(s.ChangePen, &DEV_DefChangePen);
  EXPECT_EQ(s.WritePenData, &DEV_DefWritePenData);
  EXPECT_EQ(s.test_tile, &DEV_DefTestTile);
  EXPECT_EQ(s.EndJob, &DEV_DefEndJob);
  EXPECT_EQ(s.PlotMoveTo, &DEV_DefPlotMoveTo);
  EXPECT_EQ(s.PlotLineTo, &DEV_DefPlotLineTo);
  EXPECT_EQ(s.PlotArcTo, &DEV_DefPlotArcTo);
  EXPECT_EQ(s.Plot3dTo, &DEV_DefPlot3dTo);
  EXPECT_EQ(s.PlotSetPen, &DEV_DefPlotSetPen);
  EXPECT_EQ(s.SendArc, &DEV_DefSendArc);
  EXPECT_EQ(s.GetDriverVersion, &DEV_DefGetDriverVersion);
  EXPECT_EQ(s.Interrogate, &DEV_DefInterrogate);
  EXPECT_EQ(s.Pause, &DEV_DefPause);
  EXPECT_EQ(s.TileSize, &DEV_DefTileSize);
  EXPECT_EQ(s.Home, &DEV_DefHome);
  EXPECT_EQ(s.Move3d, &DEV_DefMove3d);
  EXPECT_EQ(s.Set3dMode, &DEV_DefSet3dMode);
  EXPECT_EQ(s.SendMoveCtrl, &DEV_DefSendMoveCtrl);
  EXPECT_EQ(s.ChangeTool, &DEV_DefChangeTool);
  EXPECT_EQ(s.TranslateCommand, &DEV_DefTranslateCommand);
  EXPECT_EQ(s.ReplaceLine, &DEV_DefReplaceLine);
  EXPECT_EQ(s.ReplaceArc, &DEV_DefReplaceArc);
  // This slot has no default, so it stays null unless the library exports it. Code that calls it
  // has to test for null first.
  EXPECT_EQ(s.ShowThird_PartyDialog, nullptr);
}

void ExpectAllLongDefaults(const DriverSlots& s) {
  ExpectLongDefaultsExceptMovement(s);
  EXPECT_EQ(s.MovePlotterlong, &DEV_DefMovePlotter);
}

// The double-variant members of a binding filled with the defaults.
void ExpectDoubleDefaults(const DriverSlots& s) {
  // Two kinds of member are checked here. ChangeDepthDbl, MovePlotterDbl and their like exist
  // beside a long counterpart, while PlotMoveTo, PlotLineTo, PlotArcTo and Plot3dTo are the same
  // members the long variant uses and differ only in the function bound to them.
  EXPECT_EQ(s.ChangeDepthDbl, &DEV_DefChangeDepthDbl);
  EXPECT_EQ(s.PlotMoveTo, &DEV_DefPlotMoveToDbl);
  EXPECT_EQ(s.PlotLineTo, &DEV_DefPlotLineToDbl);
  EXPECT_EQ(s.PlotArcTo, &DEV_DefPlotArcToDbl);
  EXPECT_EQ(s.Plot3dTo, &DEV_DefPlot3dToDbl);
  EXPECT_EQ(s.MovePlotterDbl, &DEV_DefMovePlotterDbl);
  EXPECT_EQ(s.SendArcDbl, &DEV_DefSendArcDbl);
  EXPECT_EQ(s.HomeDbl, &DEV_DefHomeDbl);
  EXPECT_EQ(s.Move3dDbl, &DEV_DefMove3dDbl);
}

// The one load message shown since the log was cleared.
std::string LoadMessage() {
  // Reading the message also clears the log, so a second call in the same test sees only newer
  // boxes. With no box or several, the result is a count such as "(2 boxes)", which matches no
  // expected message and shows in the failure text what went wrong.
  std::vector<std::string> boxes = ui::script::BoxLog();
  ui::script::ClearLog();
  return boxes.size() == 1 ? boxes[0] : "(" + std::to_string(boxes.size()) + " boxes)";
}

// Whether the shared object at path is mapped into the process.
bool IsMapped(const std::string& path) {
  // RTLD_NOLOAD keeps the query from mapping the file itself. A successful dlopen still adds a
  // reference, so the dlclose below is needed; without it the library would stay mapped after the
  // loader released it, and later checks would fail.
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return false;
  dlclose(h);
  return true;
}

// Each test's base directory lives until the driver is unloaded, so the
// blocks go back to the host that gave them.
class Loader : public ::testing::Test {
 protected:
  LoaderBase& Base(const std::string& device_ini, const std::string& app_extra = "") {
    // Replacing the base destroys the previous one, so a reference from an earlier call no longer
    // holds. The log is cleared after construction so that LoadMessage counts only boxes shown by
    // the test's own loads.
    base_.emplace(device_ini, app_extra);
    ui::script::ClearLog();
    return *base_;
  }
  void TearDown() override {
    // This also runs after tests that have already unloaded, whose load failed, or that never
    // called Base, so DEV_Unload must accept having nothing to release.
    DEV_Unload();
    EXPECT_EQ(dynlib::LoadedCount(), 0);
    base_.reset();
  }

 private:
  std::optional<LoaderBase> base_;
};

TEST_F(Loader, LibraryWithOnlyTheMovementSlotGetsDefaultsElsewhere) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=moveonly\n");
  base.InstallDriver("move_only", "moveonly");
  int32_t handle = DEV_Load();
  EXPECT_GT(handle, kHighestNonLibraryHandle);
  EXPECT_EQ(IsModeDouble(), 0);
  const DriverSlots& s = Slots();
  ASSERT_NE(s.MovePlotterlong, &DEV_DefMovePlotter);
  // The sum is 8321, written out in the same terms move_only.cpp uses, so a swapped or lost
  // argument changes the result.
  EXPECT_EQ(s.MovePlotterlong(1, 2, 3, 1), 7000 + 1 + 20 + 300 + 1000);
  ExpectLongDefaultsExceptMovement(s);
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, handle);
  EXPECT_EQ(Binding(CoordinateVariant::kDouble).library, kNoLibrary);
  EXPECT_STREQ(Binding(CoordinateVariant::kLong).driver_name, "moveonly");
}

TEST_F(Loader, LibrarySlotsAreFoundByPlainAndUndecoratedNames) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=several\n");
  base.InstallDriver("several_slots", "several");
  ASSERT_GT(DEV_Load(), kHighestNonLibraryHandle);
  PenDataBlock block{};
  EXPECT_EQ(DEV_LoadPenData(&block), 5);
  // LoadPenData writes 11, 22 and 33 into the first three words of the block. Finding 11 in
  // page_length and 33 in resolution ties those fields to words 0 and 2.
  EXPECT_EQ(block.page_length, 11);
  EXPECT_EQ(block.resolution, 33);
  EXPECT_EQ(DEV_GetVersion(1, 2, 3, 4), 1234);
  double x = 3, y = 4;
  // The library exports both PlotLineTo and PlotLineToDbl. The long variant has to pick the first:
  // 3 * 10 + 4 = 34, where the double one would give 304.
  EXPECT_EQ(DEV_PlotLineTo(&x, &y), 34);
  ASSERT_NE(Slots().ShowThird_PartyDialog, nullptr);
  EXPECT_EQ(Slots().ShowThird_PartyDialog(), 29);
  // Slots the library lacks keep their defaults.
  EXPECT_EQ(Slots().WritePenData, &DEV_DefWritePenData);
  EXPECT_EQ(Slots().PlotMoveTo, &DEV_DefPlotMoveTo);
}

// The driver file is installed and named in the ini, so a load would succeed. Generic=1 wins over
// the driver key, and DEV_Load returns the marker instead of a library handle.
TEST_F(Loader, GenericFlagLoadsNoLibraryAndBindsEveryDefault) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=moveonly\nGeneric=1\n");
  base.InstallDriver("move_only", "moveonly");
  EXPECT_EQ(DEV_Load(), kBuiltInMarker);
  EXPECT_EQ(GenericFlag(), 1);
  EXPECT_EQ(dynlib::LoadedCount(), 0);
  EXPECT_FALSE(IsMapped(base.dir() + "/moveonly.so"));
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kBuiltInMarker);
  ExpectAllLongDefaults(Slots());
}

// The first load fills the long binding with defaults and gives a known state to compare with. The
// second reads the rewritten ini, which has no Generic line and asks for doubles, and must change
// the slots of the double binding only.
TEST_F(Loader, SendDoubleFillsTheDoubleBindingAndLeavesTheLongOne) {
  LoaderBase& base = Base(std::string(kPlotter) + "Generic=1\n");
  ASSERT_EQ(DEV_Load(), kBuiltInMarker);
  ExpectAllLongDefaults(Binding(CoordinateVariant::kLong).slots);

  base.WriteDeviceIni(std::string(kPlotter) + "SendDouble=1\ndriver=several\n");
  base.InstallDriver("several_slots", "several");
  int32_t handle = DEV_Load();
  ASSERT_GT(handle, kHighestNonLibraryHandle);
  EXPECT_EQ(IsModeDouble(), 1);
  EXPECT_TRUE(IsDouble());
  EXPECT_EQ(Binding(CoordinateVariant::kDouble).library, handle);
  // Although its slots stay, the long binding no longer names a library. At most one of the two
  // bindings holds the current driver.
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kNoLibrary);
  // The long binding's slots were not rebound.
  ExpectAllLongDefaults(Binding(CoordinateVariant::kLong).slots);
  // The double binding takes the double names: PlotLineToDbl, MovePlotterDbl.
  const DriverSlots& s = Slots();
  EXPECT_EQ(&s, &Binding(CoordinateVariant::kDouble).slots);
  double x = 3, y = 4;
  // The same forwarder that gives 34 under the long variant now gives 3 * 100 + 4 = 304, because
  // PlotLineTo in the double binding holds the library's PlotLineToDbl.
  EXPECT_EQ(DEV_PlotLineTo(&x, &y), 304);
  ASSERT_NE(s.MovePlotterDbl, &DEV_DefMovePlotterDbl);
  EXPECT_EQ(s.MovePlotterDbl(1.0, 2.0, 0, 1), 9000 + 1 + 20 + 1000);
  EXPECT_EQ(s.ChangeDepthDbl, &DEV_DefChangeDepthDbl);
  EXPECT_EQ(s.HomeDbl, &DEV_DefHomeDbl);
  EXPECT_EQ(s.Move3dDbl, &DEV_DefMove3dDbl);
}

TEST_F(Loader, DoubleVariantOnDefaultsTakesTheDoubleDefaults) {
  Base(std::string(kPlotter) + "SendDouble=1\nGeneric=1\n");
  ASSERT_EQ(DEV_Load(), kBuiltInMarker);
  ExpectDoubleDefaults(Slots());
  // Slots that take no coordinates have one default for both variants.
  EXPECT_EQ(Slots().GetDriverVersion, &DEV_DefGetDriverVersion);
}

// The library is installed under exactly nine letters, so the load succeeds only when the name is
// cut to that length. The last two rows show that an empty driver key and a missing one both fall
// back to the host's DeviceName0, which is cut in the same way.
TEST_F(Loader, DriverNameIsCutToNineCharacters) {
  struct Case {
    const char* device_ini_line;  // [Setup] "driver" line ("" for none)
    const char* app_line;         // the host's device name
  } cases[] = {
      {"driver=abcdefghijklm\n", ""},
      {"driver=\n", "DeviceName0=abcdefghij\n"},
      {"", "DeviceName0=abcdefghijklmnop\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device_ini_line) + c.app_line);
    LoaderBase base(std::string(kPlotter) + c.device_ini_line, c.app_line);
    base.InstallDriver("move_only", "abcdefghi");
    EXPECT_GT(DEV_Load(), kHighestNonLibraryHandle);
    EXPECT_STREQ(Binding(CoordinateVariant::kLong).driver_name, "abcdefghi");
    // The driver has to be unloaded before base goes out of scope at the end of this pass, for the
    // same reason that TearDown unloads before it resets base_.
    DEV_Unload();
  }
}

TEST_F(Loader, SecondLoadReleasesTheFirstLibraryAndEndsTheJob) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=moveonly\n");
  base.InstallDriver("move_only", "moveonly");
  int32_t first = DEV_Load();
  ASSERT_GT(first, kHighestNonLibraryHandle);
  // No real job is started; setting the flag is enough to show that a new load clears it.
  SetJobStarted(true);
  int32_t second = DEV_Load();
  ASSERT_GT(second, kHighestNonLibraryHandle);
  // The second load gets a new handle even though it opens the same file. An old handle therefore
  // cannot reach the new library by accident, which the two FindExport calls below confirm.
  EXPECT_NE(second, first);
  EXPECT_FALSE(JobStarted());
  EXPECT_EQ(dynlib::LoadedCount(), 1);
  // The name is in the stdcall form: a leading underscore, then @ and the argument bytes. Four
  // 32-bit arguments make 16.
  EXPECT_EQ(dynlib::FindExport(first, "_MovePlotterlong@16"), nullptr);
  EXPECT_NE(dynlib::FindExport(second, "_MovePlotterlong@16"), nullptr);
}

// A missing file is reported but does not stop the load: the defaults are bound and the marker is
// returned. Contrast FileThatIsNotALibraryFailsTheLoad, where a file exists but cannot be loaded
// and the result is 0.
TEST_F(Loader, MissingLibraryFileGoesOnWithTheDefaults) {
  Base(std::string(kPlotter) + "driver=nosuch\n");
  EXPECT_EQ(DEV_Load(), kBuiltInMarker);
  EXPECT_EQ(LoadMessage(), "box: Loading Driver | Driver DLL not found | OK -> OK");
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kBuiltInMarker);
  ExpectAllLongDefaults(Slots());
  // With no version key in the ini, the default handler answers 1;
  // DefaultVersionIsTheDeviceIniVersion covers the case where the key is present.
  EXPECT_EQ(DEV_GetVersion(0, 0, 0, 0), 1);
}

// A Move Control template of the calling module (this test program).
const resources::DialogTemplate kCallerMoveControl{"PLOTPARAMETERS", "Move Control", 0, 0, 100, 50, {}};
HINSTANCE CallerInstance() {
  // The static makes registration happen once per process, however many tests ask for the
  // instance.
  static const bool registered = resources::RegisterDialogTemplate(
      resources::InstanceOf(&kCallerMoveControl), &kCallerMoveControl);
  (void)registered;
  return resources::InstanceOf(&kCallerMoveControl);
}

TEST_F(Loader, MoveControlDialogWithoutTheDriversTemplateRunsTheCallersInOwnTemplateMode) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=owndlg\n");
  base.InstallDriver("own_dialog", "owndlg");
  // The driver's procedure ends the dialog with 100 plus its creation parameter, so 101 means the
  // parameter was 1, the mode for a driver procedure running on the caller's template. The test
  // never calls DEV_Load: DEV_MoveCtrlDlg loads the driver itself and leaves it loaded.
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, CallerInstance()), 101);
  EXPECT_GT(Binding(CoordinateVariant::kLong).library, kHighestNonLibraryHandle);
}

// The name "unknown" is treated specially: it gives the message about tesmira5.ini and result 0,
// while another name without a file, such as "nosuch", goes on with the defaults. LoadMessage also
// proves that the load's box was the only one.
TEST_F(Loader, MoveControlDialogIsNotRunWhenTheLoadFails) {
  Base(std::string(kPlotter) + "driver=unknown\n");
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, CallerInstance()), 0);
  EXPECT_EQ(LoadMessage(), "box: Loading Driver | Driver Not Found in tesmira5.ini | OK -> OK");
}

// The generic driver's Move Control dialog opens on the library's own
// template (closed here by the scripted user's Escape: 1, as Cancel ends it).
TEST_F(Loader, GenericMoveControlOpensTheLibrarysTemplate) {
  Base(std::string(kPlotter) + "Generic=1\n");
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, CallerInstance()), 1);
}

TEST_F(Loader, FileThatIsNotALibraryFailsTheLoad) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=notlib\n");
  base.InstallDriver("not_a_library", "notlib");
  EXPECT_EQ(DEV_Load(), 0);
  EXPECT_EQ(LoadMessage(), "box: Loading Driver | DLL error Type 193 | OK -> OK");
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kNoLibrary);
  EXPECT_EQ(dynlib::LoadedCount(), 0);
}

// Since real libraries exist at the first two paths, those loads can fail only because the name is
// refused. The name "a..b" is refused too, although it holds no path separator.
TEST_F(Loader, DriverNamesThatAreNotPlainFileNamesAreRefused) {
  LoaderBase& base = Base(kPlotter);
  // A real library waits beside the base directory and in /tmp.
  base.InstallDriverAt("move_only", base.parent() + "/x.so");
  // The path has at most nine characters, for example /tmp/q234 for process 41234, so the cut to
  // nine cannot change it and the full path reaches the name check.
  std::string outside = "/tmp/q" + std::to_string(getpid() % 1000);
  base.InstallDriverAt("move_only", outside + ".so");
  for (const std::string& name : {std::string("../x"), outside, std::string("a\\b"), std::string("a..b")}) {
    SCOPED_TRACE(name);
    base.WriteDeviceIni(std::string(kPlotter) + "driver=" + name + "\n");
    ui::script::ClearLog();
    EXPECT_EQ(DEV_Load(), 0);
    EXPECT_EQ(LoadMessage(), "box: Loading Driver | DLL error Type 123 | OK -> OK");
    EXPECT_EQ(dynlib::LoadedCount(), 0);
    EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kNoLibrary);
  }
  EXPECT_FALSE(IsMapped(base.parent() + "/x.so"));
  EXPECT_FALSE(IsMapped(outside + ".so"));
  // This copy lies outside the base directory, so the test removes it itself.
  unlink((outside + ".so").c_str());
}

// The movement library is installed in each case, so the first row would load if plottername were
// present. The last row differs from the others: after its message the load goes on with the
// defaults and returns the marker.
TEST_F(Loader, NamesThatStopTheLoad) {
  struct Case {
    const char* device_ini;
    int32_t result;
    const char* message;  // part of the one box shown
  } cases[] = {
      {"[Setup]\ndriver=moveonly\n", 0, "install its driver again"},  // no "plottername": the host warns
      {"[Setup]\nplottername=P\ndriver=unknown\n", 0, "| Driver Not Found in tesmira5.ini |"},
      // Never the NT family here: an ordinary name whose library is missing.
      {"[Setup]\nplottername=P\ndriver=xenetech\n", kBuiltInMarker, "| Driver DLL not found |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device_ini);
    LoaderBase base(c.device_ini);
    base.InstallDriver("move_only", "moveonly");
    ui::script::ClearLog();
    EXPECT_EQ(DEV_Load(), c.result);
    // LoadMessage gives a count unless exactly one box was shown, so this search also fails when a
    // case shows none or more than one.
    EXPECT_NE(LoadMessage().find(c.message), std::string::npos);
    EXPECT_EQ(dynlib::LoadedCount(), 0);
    DEV_Unload();
  }
}

TEST_F(Loader, FailedLoadEmptiesTheSlotsOfTheReleasedLibrary) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=several\n");
  base.InstallDriver("several_slots", "several");
  ASSERT_GT(DEV_Load(), kHighestNonLibraryHandle);
  base.WriteDeviceIni(std::string(kPlotter) + "driver=unknown\n");
  EXPECT_EQ(DEV_Load(), 0);
  EXPECT_EQ(dynlib::LoadedCount(), 0);
  // Nothing points into the released library: the forwarders do nothing.
  EXPECT_EQ(Slots().GetDriverVersion, nullptr);
  EXPECT_EQ(DEV_GetVersion(1, 2, 3, 4), 0);
  PenDataBlock block{};
  EXPECT_EQ(DEV_LoadPenData(&block), 0);
}

TEST_F(Loader, BlocksAreAllocatedOnceZeroedByEveryLoadAndReleasedByUnload) {
  // Both blocks must be absent before the first load, which holds after earlier tests because
  // TearDown unloads.
  EXPECT_EQ(GenericConfigBlock(), nullptr);
  EXPECT_EQ(VariableTableBlock(), nullptr);
  Base(std::string(kPlotter) + "Generic=1\n");
  ASSERT_EQ(DEV_Load(), kBuiltInMarker);
  void* config = GenericConfigBlock();
  void* table = VariableTableBlock();
  ASSERT_NE(config, nullptr);
  ASSERT_NE(table, nullptr);
  // Filling the blocks with a nonzero byte makes the next load's zeroing visible. The pointers
  // must stay the same as well, so code holding one across a reload keeps a valid block but loses
  // its contents.
  std::memset(config, 'x', kGenericConfigBytes);
  std::memset(table, 'x', kVariableTableBytes);
  ASSERT_EQ(DEV_Load(), kBuiltInMarker);
  EXPECT_EQ(GenericConfigBlock(), config);
  EXPECT_EQ(VariableTableBlock(), table);
  const unsigned char* c = static_cast<const unsigned char*>(config);
  const unsigned char* t = static_cast<const unsigned char*>(table);
  // ASSERT stops at the first byte that is not zero and prints its index, rather than reporting
  // every one.
  for (std::size_t i = 0; i < kGenericConfigBytes; ++i) ASSERT_EQ(c[i], 0) << i;
  for (std::size_t i = 0; i < kVariableTableBytes; ++i) ASSERT_EQ(t[i], 0) << i;
  DEV_Unload();
  EXPECT_EQ(GenericConfigBlock(), nullptr);
  EXPECT_EQ(VariableTableBlock(), nullptr);
}

TEST_F(Loader, UnloadReleasesTheLibraryAndEmptiesItsSlots) {
  LoaderBase& base = Base(std::string(kPlotter) + "driver=several\n");
  base.InstallDriver("several_slots", "several");
  ASSERT_GT(DEV_Load(), kHighestNonLibraryHandle);
  DEV_Unload();
  EXPECT_EQ(dynlib::LoadedCount(), 0);
  EXPECT_EQ(Binding(CoordinateVariant::kLong).library, kNoLibrary);
  EXPECT_FALSE(IsMapped(base.dir() + "/several.so"));
  double x = 3, y = 4;
  // The loaded library would return 34 for these values; 0 shows that the forwarder found an empty
  // slot and did not jump into unmapped code.
  EXPECT_EQ(DEV_PlotLineTo(&x, &y), 0);
}

TEST_F(Loader, DefaultVersionIsTheDeviceIniVersion) {
  Base(std::string(kPlotter) + "Generic=1\nversion=7\n");
  ASSERT_EQ(DEV_Load(), kBuiltInMarker);
  // The default ignores its four arguments and answers with the ini's version.
  EXPECT_EQ(DEV_GetVersion(1, 2, 3, 4), 7);
  EXPECT_EQ(DEV_PlotSetPen(3), 0);
}

// The key decides the scaling. For page the first two numbers are divided by 1000 and the third is
// kept, so 24000,12000,1000 gives 24, 12 and 1000. DeviceLimits divides all three, and Scale and
// Zres divide none. Key case does not matter.
TEST(GetDriverSpecs, ScalesByKey) {
  LoaderBase base(
      "[Setup]\npage=24000,12000,1000\nDeviceLimits=1000,2000,3000\nScale=1.5,2.5,3.5\n"
      "Zres=500\nOther=1,2,3\nShort=7\n");
  struct Case {
    const char* key;
    int count;
    double out[3];
  } cases[] = {
      {"page", 3, {24.0, 12.0, 1000.0}},
      {"PAGE", 3, {24.0, 12.0, 1000.0}},
      {"DeviceLimits", 3, {1.0, 2.0, 3.0}},
      {"Scale", 3, {1.5, 2.5, 3.5}},
      {"Zres", 1, {500.0, -1.0, -1.0}},
      {"Other", 3, {-1.0, -1.0, -1.0}},
      {"Missing", 0, {-1.0, -1.0, -1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The -1 marks show which elements were written. Zres fills only the first, and Other returns
    // a count of 3 yet writes nothing, so a positive count alone does not mean that out was
    // filled.
    double out[3] = {-1.0, -1.0, -1.0};
    EXPECT_EQ(GetDriverSpecs(c.key, out), c.count);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out[i], c.out[i]) << i;
  }
}

TEST(GetLibraryInstance, TellsWhetherALibraryLoadsAndReleasesIt) {
  LoaderBase base(kPlotter);
  base.InstallDriver("move_only", "moveonly");
  base.InstallDriver("not_a_library", "notlib");
  base.InstallDriverAt("move_only", base.parent() + "/x.so");
  // The result serves only as a yes or no: the library has been released again by the time the
  // call returns, as the count of 0 below shows. The name works with or without its .dll ending.
  EXPECT_GT(GetLibraryInstance("moveonly.dll"), kHighestNonLibraryHandle);
  EXPECT_GT(GetLibraryInstance("moveonly"), kHighestNonLibraryHandle);
  EXPECT_EQ(dynlib::LoadedCount(), 0);
  EXPECT_FALSE(IsMapped(base.dir() + "/moveonly.so"));
  EXPECT_EQ(GetLibraryInstance("notlib"), 0);
  EXPECT_EQ(GetLibraryInstance("nosuch"), 0);
  EXPECT_EQ(GetLibraryInstance("../x"), 0);
  // A null name is answered with 0, like a name that cannot be loaded.
  EXPECT_EQ(GetLibraryInstance(nullptr), 0);
}

TEST(DynamicLibrary, DecoratedSlotNamesAreLookedUpByTheirPlainName) {
  dynlib::LoadResult r = dynlib::LoadLibraryFile(TestDriverPath("several_slots"));
  ASSERT_EQ(r.status, dynlib::LoadStatus::kLoaded);
  EXPECT_NE(dynlib::FindExport(r.handle, "_GetDriverVersion@16"), nullptr);
  EXPECT_NE(dynlib::FindExport(r.handle, "LoadPenData"), nullptr);
  // Only the leading underscore and the @ suffix are dropped; the underscore inside the name has
  // to survive.
  EXPECT_NE(dynlib::FindExport(r.handle, "_ShowThird_PartyDialog@0"), nullptr);
  EXPECT_EQ(dynlib::FindExport(r.handle, "_Home@12"), nullptr);
  // What the library's dependencies define is not the driver's export.
  EXPECT_EQ(dynlib::FindExport(r.handle, "memcpy"), nullptr);
  EXPECT_TRUE(dynlib::Release(r.handle));
  // A handle can be released once. A second release reports false, and lookups through the old
  // handle give null instead of touching the unmapped library.
  EXPECT_FALSE(dynlib::Release(r.handle));
  EXPECT_EQ(dynlib::FindExport(r.handle, "LoadPenData"), nullptr);
}

}  // namespace
