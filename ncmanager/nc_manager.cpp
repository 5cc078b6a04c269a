#include "ncmanager/nc_manager.h"

#include <algorithm>
#include <cmath>

#include "generic/driver_blocks.h"
#include "tesout/job.h"
#include "host/messages.h"
#include "generic/load_templates.h"
#include "generic/transform.h"
#include "host/host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "transport/output_channel.h"
#include "transport/recording_file.h"

namespace {

// One message for everything the store left out of a damaged recording.
void ReportDamage(const StoreOpenReport& r) {
  if (!r.damaged()) return;
  ReportMessage(kMessageNotification,
                "(*v*)The recording file was damaged. Left out: %lu command(s) of an unknown kind, %lu with an "
                "unterminated label or text, %lu with a number out of range, and %lu byte(s) of an incomplete "
                "command. %lu command(s) remain.",
                static_cast<unsigned long>(r.unknown_kind), static_cast<unsigned long>(r.unterminated),
                static_cast<unsigned long>(r.bad_number), static_cast<unsigned long>(r.tail_bytes),
                static_cast<unsigned long>(r.kept));
}

void LoadJobToolTemplates(const CutData& cut) {
  char section[6];
  ToolSectionName(cut.tool, section);
  LoadCommandTemplates(GenericConfigBlock(), section);
}

void Detach() { NcState().view = nullptr; }

// The device's ini marks it as neither generic nor made for the manager.
void WarnOfUnmarkedDevice() {
  // A nonzero value of either key is enough to suppress the warning.
  if (host::GetIntDevice("setup", "generic", 0) != 0 || host::GetIntDevice("setup", "ncmanager", 0) != 0) return;
  host::GenericWarningDialog("(*v*)Feature may not be fully implemented for this driver", "(*v*)Warning", 0, 0,
                             "Hide_NCM_FeatureWarning", 0);
}

}  // namespace

bool OpenManagerOnRecording(std::string* error, const RecordVisit& each_kept) {
  NcLibraryState& s = NcState();
  if (s.manager) {
    if (error) *error = "a manager is open already";
    return false;
  }
  auto m = std::make_unique<NcManager>();
  m->path = transport::RecordingFilePath();
  m->cut = CutData{};
  LoadCutData(&m->cut);
  LoadJobToolTemplates(m->cut);
  StoreOpenReport report;
  // The open's check reads every record: the line numbers' counts and the
  // deepest depth are taken in the same read.
  NcManager* manager = m.get();
  auto learn = [manager, &each_kept](std::size_t i, const NcCommandRecord& r) {
    manager->labels.Note(i, r);
    manager->deepest_z = std::max(manager->deepest_z, std::fabs(r.EndZ));
    if (each_kept) each_kept(i, r);
  };
  if (m->path.empty() || !m->store.Open(m->path, &report, error, learn)) {
    s.open_failed = true;
    return false;
  }
  s.open_failed = false;
  ReportDamage(report);
  m->stop = false;
  m->idle = true;
  m->scale_x = Transform().scaleX;
  m->scale_y = Transform().scaleY;
  m->scale_z = Transform().scaleZ;
  m->last_index = m->store.Count() == 0 ? 0 : m->store.Count() - 1;
  s.manager = std::move(m);
  s.active = true;
  return true;
}

void CloseManager(bool unload_driver) {
  NcLibraryState& s = NcState();
  if (!s.manager) return;
  s.manager->path.clear();
  // The windows go before the store, because their handlers read commands from it.
  DestroyManagerWindows();
  Detach();
  s.manager->store.Close();
  if (unload_driver) DEV_Unload();
  // The flag is set only by ShowManagerWindows, so a manager opened without windows does not touch
  // the host's interface.
  if (s.manager->ui_hidden) host::Orrin_ShowUI();
  s.active = false;
  // Comes last, as the steps above still use the manager.
  s.manager.reset();
}

bool ShowManagerWindows(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar) {
  NcLibraryState& s = NcState();
  if (!s.manager || s.list_window != nullptr || s.control_window != nullptr || !ui::IsWindow(view)) return false;
  s.view = view;
  host::Orrin_HideUI();
  NcManager& m = *s.manager;
  m.ui_hidden = true;
  m.top_bar = topBar;
  m.palette_bar = paletteBar;
  m.bottom_bar = bottomBar;
  CreateManagerWindows(view);
  WarnOfUnmarkedDevice();
  return true;
}

int NCManager(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar, int32_t mode) {
  NcLibraryState& s = NcState();
  // Tested before recording starts, so a second call does not record over the file that the open
  // manager is using.
  if (s.manager) return 0;
  if (!ui::IsWindow(view)) return 0;
  s.view = view;
  // Recording mode covers just the host's cut and is switched off before the driver is loaded for
  // the manager.
  SetRecordingMode(true);
  host::cut(view, resources::LibraryInstance(), mode, 0);
  SetRecordingMode(false);
  // The driver has to be loaded before the recording is opened. From here on, a failure must also
  // unload it.
  if (DEV_Load() == 0) {
    Detach();
    return 0;
  }
  if (!OpenManagerOnRecording(nullptr)) {
    DEV_Unload();
    Detach();
    return 0;
  }
  ShowManagerWindows(view, topBar, paletteBar, bottomBar);
  return 1;
}

void CheckNCManager(void) { CloseManager(); }

void SizeNCManager(void) {
  // The manager can be open without windows, so this tests for the manager and not for a window.
  if (OpenManager() != nullptr) PlaceManagerWindows();
}

int IsOutputManagerActive(void) { return NcState().active ? 1 : 0; }
