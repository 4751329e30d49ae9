#pragma once
// The book reader as the command loop uses it.

#include <cstdint>

#include "adapter/book_move_code.h"

// Finds and opens the book in the program's own folder and reads its header.
void open_book();

// The book move for ply `count` of the game whose first moves are `moves[0..count-1]`, also
// stored in `moves[count]`; 0 when the book has none.
BookMoveCode choose_book_move(BookMoveCode* moves, std::int32_t count);
