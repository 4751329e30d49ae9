#pragma once
// The protocol commands kestrova understands, compared exactly and case-sensitively.

#include "protocol/command_reader.h"

// Carries out the command named `word` on the line in game_state.input_line and stores what
// the reader is to do next in *outcome; false (nothing done) when `word` names no command.
bool carry_out_command(const char* word, CommandOutcome* outcome);

