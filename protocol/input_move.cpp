/*
 * Turns a coordinate word into a move, tests it and adds it to the game. play_input_move builds
 * the move from the current board and asks the legality test. A legal move is then compared with
 * the reply the engine expected and committed. The first four characters must already have
 * coordinate form, because nothing here checks their range.
 */
#include "protocol/input_move.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/legality.h"
#include "protocol/game_record.h"
#include "protocol/game_state.h"

namespace {

constexpr std::uint32_t RANK_1 = 0;
constexpr std::uint32_t RANK_8 = 7;
constexpr std::uint32_t COORDINATE_LENGTH = 4;
constexpr std::int32_t PREDICTION_MIN_LENGTH = 3;  // played move, expected reply, and more

// For e2, 'e' - 'a' gives file 4 and '2' - '1' gives rank 1.
SquareNode square_of(char file_letter, char rank_digit)
{
    SquareNode square{};
    square.file = static_cast<std::uint32_t>(file_letter - 'a');
    square.rank = static_cast<std::uint32_t>(rank_digit - '1');
    return square;
}

PieceCode piece_on(const Board& board, const SquareNode& square)
{
    return board.squares[square_index(square.file, square.rank)];
}

// Fills in from the board what the word does not say. An empty starting square yields the piece
// EMPTY, and judging such a move is left to the legality test.
MoveNode build_input_move(const Board& board, const char* word)
{
    MoveNode move{};
    move.from = square_of(word[0], word[1]);
    move.to = square_of(word[2], word[3]);
    move.piece = piece_on(board, move.from);
    move.captured = piece_on(board, move.to);
    // The fifth letter is looked at just for a pawn reaching its last rank; on other moves it has
    // no effect.
    if (move.piece == WHITE_PAWN && move.to.rank == RANK_8) {
        set_promotion_from_letter(move, word, WHITE_PAWN);
    } else if (move.piece == BLACK_PAWN && move.to.rank == RANK_1) {
        set_promotion_from_letter(move, word, BLACK_PAWN);
    }
    // A pawn changing file onto an empty square can only be taking en passant.
    bool pawn = move.piece == WHITE_PAWN || move.piece == BLACK_PAWN;
    if (pawn && move.from.file != move.to.file && move.captured == EMPTY) {
        move.en_passant = 1;
        // The destination is empty, so the captured pawn is filled in by hand: a white pawn
        // playing e5d6 onto an empty d6 records BLACK_PAWN.
        move.captured = move.piece == WHITE_PAWN ? BLACK_PAWN : WHITE_PAWN;
    }
    return move;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

void set_promotion_from_letter(MoveNode& move, const char* word, PieceCode pawn)
{
    bool white = pawn == WHITE_PAWN;
    switch (word[COORDINATE_LENGTH]) {
    case 'Q': case 'q': move.promotion = white ? WHITE_QUEEN : BLACK_QUEEN; break;
    case 'R': case 'r': move.promotion = white ? WHITE_ROOK : BLACK_ROOK; break;
    case 'B': case 'b': move.promotion = white ? WHITE_BISHOP : BLACK_BISHOP; break;
    case 'N': case 'n': move.promotion = white ? WHITE_KNIGHT : BLACK_KNIGHT; break;
    default: break;
    }
}

void check_prediction(const char* word)
{
    const PvLine& line = search_state.current_pv;
    // The count is checked before moves[1] is read, and the minimum of 3 leaves at least one move
    // to predict.
    if (line.count < PREDICTION_MIN_LENGTH || line.count > static_cast<std::int32_t>(PV_ROOM)) {
        return;
    }
    const char* expected = line.moves[1];
    // The fifth characters are compared without regard to case, so e7e8q matches e7e8Q but not
    // e7e8n.
    if (std::strncmp(word, expected, COORDINATE_LENGTH) != 0 ||
        upper(word[COORDINATE_LENGTH]) != upper(expected[COORDINATE_LENGTH])) {
        return;
    }
    search_state.prediction_hit = 1;
    PvLine& predicted = search_state.predicted_pv;
    // The first two moves are the engine's own and this reply. A line of 5 therefore leaves 3,
    // with entries 2 to 4 copied to 0 to 2.
    predicted.count = line.count - 2;
    for (std::int32_t i = 0; i < predicted.count; ++i) {
        std::memcpy(predicted.moves[i], line.moves[i + 2], PV_MOVE_TEXT);
    }
}

bool play_input_move(const char* word)
{
    MoveNode move = build_input_move(game_state.game_board, word);
    if (is_legal_input_move(game_state.game_board, move) == 0) {
        std::printf("Illegal move: %s\n", word);
        std::printf("Illegal move %s\nmove %s rejected\n", word, word);
        return false;
    }
    // Comes after the legality test, so a rejected word cannot set prediction_hit.
    check_prediction(word);
    commit_move_to_game(move);
    return true;
}
