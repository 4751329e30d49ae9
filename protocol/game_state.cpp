/*
 * Defines the one game-state object that the protocol code shares.
 */
#include "protocol/game_state.h"

GameState game_state;
