#pragma once
// Start-up and shutdown of kestrova: the streams, SIGINT, the greeting and the release of
// everything the game still holds.

// Makes standard input and output unbuffered, so no reply ever needs a flush.
void make_streams_unbuffered();

// SIGINT handler: installs itself again and does nothing else, so interrupts are ignored.
void ignore_sigint(int signal_number);

// Prints the greeting lines and the prompt "> " (without a line end).
void print_greeting();

// Releases the game record and both killer lists; used once, when the program ends.
void release_game_resources();

// Releases what the game holds and ends the program with status 0 ("quit", "exit").
[[noreturn]] void end_program();
