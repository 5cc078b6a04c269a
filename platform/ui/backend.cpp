// The backend in use.
#include "platform/ui/backend.h"

#include "platform/ui/headless_backend.h"

namespace ui {
namespace {

Backend* g_backend = nullptr;

}  // namespace

Backend& CurrentBackend() { return g_backend != nullptr ? *g_backend : Headless(); }

void SetBackend(Backend* backend) { g_backend = backend; }

}  // namespace ui
