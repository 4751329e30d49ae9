#pragma once
// kestrova's global state beyond the engine core's (declared in engine/engine_state.h).
