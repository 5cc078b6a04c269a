// Pounce: a cut broken into a dashed pattern of cut segments and lifted
// gaps. The pattern carries over from one cut to the next; a lifted move
// restarts it with a full cut segment.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/driver.h"

// Starts the pattern afresh: the next segment cuts a full cut length.
void RestartPounce();
