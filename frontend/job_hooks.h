// Steps of a job that features above the front end supply: the front end
// calls them at its fixed points and knows nothing of the features. Each
// feature registers its step in a file of its own when the library loads;
// a step nobody registered does nothing.
#pragma once

#include <cstdint>

// The advance of the last tile for the end-of-job templates (tiling).
using TileAdvanceStep = int32_t (*)();
// The jog dialog at the start of a job: 1 OK, 0 Cancel, -1 not shown.
using JogStep = intptr_t (*)(int32_t owner_word);

void RegisterTileAdvanceStep(TileAdvanceStep step);
void RegisterJogStep(JogStep step);

// The registered tile advance; 0 without one.
int32_t JobTileAdvance();
// Runs the registered jog dialog; 1 (as after OK) without one.
intptr_t RunJobJog(int32_t owner_word);
// The host's request for the jog dialog at the next job start; taking it
// answers whether there was one and clears it.
void RequestJobJog(bool on);
bool TakeJobJogRequest();
