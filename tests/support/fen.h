#pragma once
// A strict reader of position texts (FEN) for tests and benchmarks.
//
// Six fields, or the first four alone: placement, side to move, castling rights, en-passant
// square (halfmove and fullmove counters are checked for form and otherwise ignored). The
// castling field is "-" or a subset of "KQkq" in that order; the en-passant field is "-" or a
// square on rank 3 or 6 and sets ep_possible and ep_file exactly as given.

#include <optional>
#include <string_view>

#include "engine/board.h"

// The board described by `fen`, or nothing when the text is malformed.
std::optional<Board> parse_fen(std::string_view fen);

// The board described by `fen`; a malformed text is a fault in the caller, so it is reported
// on standard error and the process aborts.
Board board_from_fen(std::string_view fen);

// The initial position, White to move, all four castling rights.
constexpr std::string_view START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
