/*
 * Defines the global objects through which the command loop and the book code share the game, open
 * files and engine link.
 */
#include "adapter/adapter_state.h"

BookReader book_reader;
TextBoard text_board;

BookMoveCode game_moves[MAX_GAME_PLIES + 1];
std::int32_t game_move_count = 0;
bool force_mode = false;
FileStream log_file;
FileStream command_file;
char input_line[COMMAND_LINE_SIZE];
std::size_t input_line_length = 0;
char reply_text[REPLY_TEXT_SIZE];
EngineLink engine_link;
UniqueFd termination_signals;
std::mutex interface_output_lock;
