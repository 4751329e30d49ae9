#pragma once
// Following the game's moves down the book and choosing a reply at random by weight.

#include <cstdint>

#include "adapter/book_file.h"
#include "adapter/book_move_code.h"
#include "adapter/text_board.h"

// Follows `book_reader.book_line` from ply `first_ply` down the tree, starting at the level of
// `count` records that begins at record `first_record`. True when every move of the line was
// found and the level after it has records: they are then in `book_nodes`, their number in
// `book_found_count`. A level claiming more than MAX_BOOK_CHILDREN records is read as its
// first MAX_BOOK_CHILDREN; a level the file does not hold whole ends the walk with false.
bool walk_book_line(std::uint32_t first_record, std::int32_t first_ply, std::int32_t count);

// The book's move for ply `n` of the game whose first `n` moves are moves[0..n-1], also stored
// in moves[n]; 0 when out of book: no book, no line for this game, or a game longer than
// MAX_BOOK_LINE plies. Draws its number from the 15-bit generator (reseeded from the clock at
// ply 0); where the weights sum past 32768 it draws twice, so every move keeps its share.
BookMoveCode choose_book_move(BookMoveCode* moves, std::int32_t n);

// choose_book_move, then the chosen move played on `board` as its four characters; 0 (board
// unchanged) when the board does not take it as exactly that move, so a damaged book never
// puts an impossible move before the interface. The caller sends the move on and counts it.
BookMoveCode choose_playable_book_move(TextBoard& board, BookMoveCode* moves, std::int32_t n);
