#include "protocol/position_setup.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "protocol/command_numbers.h"
#include "protocol/game_record.h"
#include "protocol/game_state.h"
#include "protocol/position_checks.h"

namespace {

constexpr std::uint32_t PLACEMENT_ROOM = 100;
constexpr std::uint32_t SIDE_ROOM = 1;
constexpr std::uint32_t CASTLING_ROOM = 4;
constexpr std::uint32_t EN_PASSANT_ROOM = 2;
constexpr std::uint32_t BOARD_FILES = 8;
constexpr std::int32_t TOP_RANK = 7;


// The FEN fields of a "setboard" line; a field that is not on the line stays as given here.
struct SetboardFields {
    char placement[PLACEMENT_ROOM + 1] = "";
    char side[SIDE_ROOM + 1] = "w";
    char castling[CASTLING_ROOM + 1] = "-";
    char en_passant[EN_PASSANT_ROOM + 1] = "-";
    std::int32_t half_moves = 0;
};

bool is_white_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_quote(char c) { return c == '`' || c == '\'' || c == '"'; }

// The line without its quote characters, up to the first NUL or byte with the top bit set.
void copy_without_quotes(const char* line, char (&copy)[COMMAND_LINE_SIZE])
{
    std::uint32_t length = 0;
    for (const char* c = line; *c != '\0' && static_cast<unsigned char>(*c) < 0x80; ++c) {
        if (!is_quote(*c) && length < COMMAND_LINE_SIZE - 1) {
            copy[length++] = *c;
        }
    }
    copy[length] = '\0';
}

// Reads the next word at *cursor into `field`, keeping at most `room` characters of it;
// false when the line has no word left.
bool read_field(const char** cursor, char* field, std::uint32_t room)
{
    const char* c = *cursor;
    while (is_white_space(*c)) {
        ++c;
    }
    if (*c == '\0') {
        return false;
    }
    std::uint32_t length = 0;
    for (; *c != '\0' && !is_white_space(*c); ++c) {
        if (length < room) {
            field[length++] = *c;
        }
    }
    field[length] = '\0';
    *cursor = c;
    return true;
}

// Fields in order: placement, side, castling, en passant, half-move number; reading stops at
// the first one that is missing, and the full-move number is not needed.
SetboardFields read_setboard_fields(const char* line)
{
    SetboardFields fields;
    constexpr const char* WORD = "setboard";
    if (std::strncmp(line, WORD, std::strlen(WORD)) != 0) {
        return fields;
    }
    const char* cursor = line + std::strlen(WORD);
    bool complete = read_field(&cursor, fields.placement, PLACEMENT_ROOM) &&
                    read_field(&cursor, fields.side, SIDE_ROOM) &&
                    read_field(&cursor, fields.castling, CASTLING_ROOM) &&
                    read_field(&cursor, fields.en_passant, EN_PASSANT_ROOM) &&
                    read_signed_number(&cursor, &fields.half_moves);
    if (!complete || fields.half_moves < 0) {
        fields.half_moves = 0;
    }
    return fields;
}

// Eighth rank first. Squares past the eighth file and ranks past the first are not on the
// board: what the placement puts there is dropped.
void place_pieces(Board& board, const char* placement)
{
    std::int32_t rank = TOP_RANK;
    std::uint32_t file = 0;
    for (const char* c = placement; *c != '\0' && rank >= 0; ++c) {
        if (*c >= '0' && *c <= '8') {
            file += static_cast<std::uint32_t>(*c - '0');
        } else if (*c == '/') {
            --rank;
            file = 0;
        } else {
            PieceCode piece = piece_of_letter(*c);
            if (piece != EMPTY && file < BOARD_FILES) {
                board.squares[square_index(file, static_cast<std::uint32_t>(rank))] = piece;
            }
            ++file;
        }
    }
}

void set_castling_rights(Board& board, const char* castling)
{
    board.castle_white_kingside = 0;
    board.castle_white_queenside = 0;
    board.castle_black_kingside = 0;
    board.castle_black_queenside = 0;
    for (const char* c = castling; *c != '\0' && *c != '-'; ++c) {
        switch (*c) {
        case 'K': board.castle_white_kingside = 1; break;
        case 'Q': board.castle_white_queenside = 1; break;
        case 'k': board.castle_black_kingside = 1; break;
        case 'q': board.castle_black_queenside = 1; break;
        default: break;
        }
    }
}

void set_en_passant(Board& board, const char* en_passant)
{
    if (en_passant[0] == '-') {
        board.ep_possible = 0;
        board.ep_file = EP_NONE;
    } else {
        board.ep_possible = 1;
        // A letter below 'a' wraps to a large file, which the check below clears.
        board.ep_file = static_cast<std::uint32_t>(static_cast<unsigned char>(en_passant[0])) - 'a';
    }
    clear_inconsistent_en_passant(board, en_passant[1]);
}

}  // namespace

void set_initial_position()
{
    set_start_position(game_state.game_board);
    game_state.snapshot_board = game_state.game_board;
    free_game_lists();
}

bool parse_setboard(const char* input_line)
{
    char line[COMMAND_LINE_SIZE];
    copy_without_quotes(input_line, line);
    SetboardFields fields = read_setboard_fields(line);

    Board& board = game_state.game_board;
    for (PieceCode& square : board.squares) {
        square = EMPTY;
    }
    place_pieces(board, fields.placement);
    board.side_to_move = fields.side[0] == 'w' || fields.side[0] == 'W' ? SIDE_WHITE : SIDE_BLACK;
    set_castling_rights(board, fields.castling);
    clear_unsupported_castling(board);
    set_en_passant(board, fields.en_passant);
    game_state.fifty_move_counter = static_cast<std::uint32_t>(fields.half_moves);

    if (!is_playable_position(board)) {
        std::printf("Error (illegal position): setboard\n");
        set_initial_position();
        return false;
    }
    game_state.snapshot_board = board;
    return true;
}
