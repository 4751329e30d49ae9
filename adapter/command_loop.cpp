#include "adapter/command_loop.h"

#include <array>
#include <cstring>
#include <string_view>

#include "adapter/adapter_state.h"
#include "adapter/book_moves.h"
#include "adapter/game_log.h"
#include "adapter/interface_output.h"
#include "adapter/move_text.h"
#include "platform/fd_io.h"

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr std::string_view BOOK_MOVE_NOTICE = "Folivant book move:\n";
constexpr std::string_view OUT_OF_BOOK_NOTICE = "Folivant is out of book moves. Redirecting to engine.\n";
constexpr std::string_view ILLEGAL_MOVE_PREFIX = "Illegal move: ";
constexpr std::size_t REPLY_MOVE_OFFSET = 5;  // the move characters after "move "

enum class Command : std::uint8_t { QUIT, NEW, FORCE, UNDO, FORWARD, SET_UP, SIDE, GO, MOVE };

struct CommandEntry {
    std::string_view prefix;
    Command command;
};

// Tested in this order on the line's first bytes; the first that matches decides.
constexpr std::array<CommandEntry, 27> COMMAND_TABLE = {{
    {"quit", Command::QUIT},     {"new", Command::NEW},          {"force", Command::FORCE},
    {"undo", Command::UNDO},     {"time", Command::FORWARD},     {"otim", Command::FORWARD},
    {"xboar", Command::FORWARD}, {"post", Command::FORWARD},     {"nopost", Command::FORWARD},
    {"level", Command::FORWARD}, {"easy", Command::FORWARD},     {"hard", Command::FORWARD},
    {"ponder", Command::FORWARD}, {"setboard", Command::SET_UP}, {"analyze", Command::FORWARD},
    {"random", Command::FORWARD}, {"perft", Command::FORWARD},   {"name", Command::FORWARD},
    {"rating", Command::FORWARD}, {"computer", Command::FORWARD}, {"feature", Command::FORWARD},
    {"protover", Command::FORWARD}, {"white", Command::SIDE},    {"black", Command::SIDE},
    {"edit", Command::SET_UP},   {"go", Command::GO},
    // An engine that declares ping is sent "ping N" at any time, and the interface waits for its
    // "pong N": the engine must hear it in book mode too.
    {"ping", Command::FORWARD},
}};

enum class Flow : std::uint8_t { GO_ON, END };

bool is_blank_byte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 1 && byte <= 32) || byte >= 128;
}

std::string_view whole_line()
{
    return {input_line, input_line_length};
}

// The line from its first byte that is not a blank.
const char* line_body()
{
    std::size_t start = 0;
    while (start < input_line_length && is_blank_byte(input_line[start])) {
        ++start;
    }
    return input_line + start;
}

Command find_command(std::string_view body)
{
    for (const CommandEntry& entry : COMMAND_TABLE) {
        if (body.substr(0, entry.prefix.size()) == entry.prefix) {
            return entry.command;
        }
    }
    return Command::MOVE;
}

void forward_line()
{
    send_to_engine(engine_link, whole_line());
}

void set_reply_move(BookMoveCode code)
{
    const std::array<char, BOOK_MOVE_TEXT_LENGTH> move = book_move_text(code);
    std::memcpy(reply_text, "move ", REPLY_MOVE_OFFSET);
    std::memcpy(reply_text + REPLY_MOVE_OFFSET, move.data(), move.size());
    reply_text[REPLY_MOVE_OFFSET + move.size()] = '\n';
    reply_text[REPLY_MOVE_OFFSET + move.size() + 1] = '\0';
}

// The record keeps MAX_GAME_PLIES moves; later moves still reach the engine but are not kept.
void record_move(BookMoveCode code)
{
    if (game_move_count < MAX_GAME_PLIES) {
        game_moves[game_move_count++] = code;
    }
}

// The book's move for the game so far, already played on the text board; 0 when the book has
// none, when its move is not possible there (a damaged book must not make us play an illegal
// move), or when the record has no room for an answer.
BookMoveCode book_move_for_game()
{
    return game_move_count < MAX_GAME_PLIES ? choose_playable_book_move(text_board, game_moves, game_move_count) : 0;
}

Flow engine_mode()
{
    write_to_interface(OUT_OF_BOOK_NOTICE);
    if (run_engine_mode(engine_link) != 0) {
        return Flow::END;
    }
    start_new_game();
    return Flow::GO_ON;
}

// Plays the book's move, or hands the game to the engine when the book has none.
Flow reply_from_book(std::string_view go_text)
{
    const BookMoveCode code = book_move_for_game();
    if (code == 0) {
        send_to_engine(engine_link, go_text);
        return engine_mode();
    }
    set_reply_move(code);
    write_to_interface(BOOK_MOVE_NOTICE);
    write_to_interface(reply_text);
    send_to_engine(engine_link, "force\n");
    send_to_engine(engine_link, reply_text + REPLY_MOVE_OFFSET);
    ++game_move_count;
    return Flow::GO_ON;
}

void undo_move()
{
    if (game_move_count < 1) {
        return;
    }
    --game_move_count;
    reset_text_board(text_board);
    for (std::int32_t ply = 0; ply < game_move_count; ++ply) {
        set_reply_move(game_moves[ply]);
        apply_move_text(text_board, reply_text + REPLY_MOVE_OFFSET);
    }
}

Flow take_move()
{
    const TextMoveCode code = apply_move_text(text_board, line_body());
    if (code == TEXT_MOVE_ILLEGAL) {
        write_to_interface(std::string(ILLEGAL_MOVE_PREFIX).append(whole_line()));
        return Flow::GO_ON;
    }
    send_to_engine(engine_link, "force\n");
    forward_line();
    record_move(book_move_from_text_move(code));
    if (force_mode) {
        return Flow::GO_ON;
    }
    return reply_from_book("go\n");
}

Flow handle_line()
{
    switch (find_command(line_body())) {
    case Command::QUIT:
        return Flow::END;
    case Command::NEW:
        forward_line();
        write_game_log(log_file.get(), game_moves, game_move_count);
        start_new_game();
        return Flow::GO_ON;
    case Command::FORCE:
        force_mode = true;
        return Flow::GO_ON;
    case Command::UNDO:
        undo_move();
        return Flow::GO_ON;
    case Command::FORWARD:
        forward_line();
        return Flow::GO_ON;
    case Command::SET_UP:
        forward_line();
        return engine_mode();
    case Command::SIDE:
        forward_line();
        send_to_engine(engine_link, "force\n");
        return Flow::GO_ON;
    case Command::GO:
        force_mode = false;
        return reply_from_book(whole_line());
    case Command::MOVE:
        return take_move();
    }
    return Flow::GO_ON;
}

// True once folivant is asked to end: lines still waiting in its input are not handled then.
bool end_requested()
{
    const std::array<int, 1> request{termination_signals.get()};
    return wait_for_any(request, 0) == 0;
}

void shut_down()
{
    engine_link.alive = false;
    close_engine_link(engine_link);
    if (log_file) {
        write_game_log(log_file.get(), game_moves, game_move_count);
        log_file.reset();
    }
}

}  // namespace

void start_new_game()
{
    game_move_count = 0;
    force_mode = false;
    reset_text_board(text_board);
}

void run_command_loop()
{
    start_new_game();
    // A termination signal ends the loop as the end of input does.
    while (!end_requested() && read_line(STANDARD_INPUT, input_line, COMMAND_LINE_SIZE, input_line_length,
                                         termination_signals.get()) == ReadResult::DATA) {
        if (handle_line() == Flow::END) {
            break;
        }
    }
    shut_down();
}
