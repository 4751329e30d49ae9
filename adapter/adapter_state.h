#pragma once
// folivant's global state: the book reader's, the text board, then main's and the engine link.

#include "adapter/book_file.h"
#include "adapter/text_board.h"

// --- book reader and text board -------------------------------------------------------------

// The open book and the level the last lookup reached.
extern BookReader book_reader;

// The position of the game as far as it was recorded.
extern TextBoard text_board;
