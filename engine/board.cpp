// PLACEHOLDER: to be replaced by its implementation.
#include "engine/board.h"
std::int32_t piece_value(PieceCode) { return 0; }
char piece_letter(PieceCode) { return ' '; }
Board* make_move_copy(const Board& board, const MoveNode&) { return new Board(board); }
void release_board(Board* board) { delete board; }
bool boards_equal(const Board&, const Board&) { return false; }
