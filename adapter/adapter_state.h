#pragma once
// folivant's global state: the book reader's, the text board, then main's and the engine link.

#include "adapter/book_file.h"
#include "adapter/text_board.h"

// --- book reader and text board -------------------------------------------------------------

// The open book and the level the last lookup reached.
extern BookReader book_reader;

// The position of the game as far as it was recorded.
extern TextBoard text_board;

// --- main: the game record, the modes, the files and the engine link ---------------------------

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "adapter/book_move_code.h"
#include "adapter/engine_link.h"
#include "adapter/file_stream.h"

constexpr std::int32_t MAX_GAME_PLIES = 1024;
constexpr std::size_t COMMAND_LINE_SIZE = 256;  // an interface line: at most 255 bytes and a zero
constexpr std::size_t REPLY_TEXT_SIZE = 16;

// The moves of the current game recorded in book mode, one per ply from the initial position;
// the key of every book lookup. One entry more than the plies, for the book's answer.
extern BookMoveCode game_moves[MAX_GAME_PLIES + 1];
extern std::int32_t game_move_count;
// Set: interface moves are recorded without a book reply.
extern bool force_mode;

extern FileStream log_file;      // the game log of "-log", or none
extern FileStream command_file;  // the command file of "-cf" until its lines are sent

// The interface line last read, line end kept, and its length (it may hold NUL bytes).
extern char input_line[COMMAND_LINE_SIZE];
extern std::size_t input_line_length;
// "move " and four move characters and a line end: the last book move or replayed move.
extern char reply_text[REPLY_TEXT_SIZE];

extern EngineLink engine_link;

// Readable when folivant is asked to end from outside (a termination signal); none in tests that
// call its parts by name.
extern UniqueFd termination_signals;

// Held across each whole write to standard output: the main thread and the engine-output thread
// both write there.
extern std::mutex interface_output_lock;
