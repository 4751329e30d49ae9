/*
 * Defines the one state object shared by the console's code.
 */
#include "console/console_state.h"

ConsoleGameState console_state;
