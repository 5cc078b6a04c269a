// Resetting the whole window system between tests.
#include "platform/ui/ui.h"

#include "platform/ui/backend.h"
#include "platform/ui/scripted_user.h"

namespace ui {

void ResetForTesting() {
  DestroyAllWindows();
  SetTickSource({});
  SetBackend(nullptr);
  script::Reset();
}

}  // namespace ui
