#include "frontend/job_hooks.h"

namespace {

// Constant-initialized, so registrations made while the library loads
// find them in place.
TileAdvanceStep g_tile_advance = nullptr;
JogStep g_jog = nullptr;
bool g_jog_requested = false;

}  // namespace

void RegisterTileAdvanceStep(TileAdvanceStep step) { g_tile_advance = step; }
void RegisterJogStep(JogStep step) { g_jog = step; }

int32_t JobTileAdvance() { return g_tile_advance != nullptr ? g_tile_advance() : 0; }
intptr_t RunJobJog(int32_t owner_word) { return g_jog != nullptr ? g_jog(owner_word) : 1; }
void RequestJobJog(bool on) { g_jog_requested = on; }
bool TakeJobJogRequest() {
  bool requested = g_jog_requested;
  g_jog_requested = false;
  return requested;
}
