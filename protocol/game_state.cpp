// PLACEHOLDER: to be replaced by its implementation.
#include "protocol/game_state.h"
