#pragma once
// kestrova-console from start to end.

// Plays one game: the start dialogue, the game loop, the end text; returns the exit status.
int console_main();

// Ends the program at the end of its input: releases the record and the killers, status 0.
[[noreturn]] void end_console_program();
