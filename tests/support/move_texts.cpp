/*
 * Turns move lists into coordinate texts and builds single moves from such texts, so that tests
 * can state moves as strings. The list functions walk `next` and leave the nodes as they are;
 * move_on looks up the pieces on the given board instead of taking them from the text.
 */
#include "tests/support/move_texts.h"

#include <algorithm>

namespace {

PieceCode promotion_code(char letter, bool white)
{
    switch (letter) {
    case 'q': case 'Q': return white ? WHITE_QUEEN : BLACK_QUEEN;
    case 'r': case 'R': return white ? WHITE_ROOK : BLACK_ROOK;
    case 'b': case 'B': return white ? WHITE_BISHOP : BLACK_BISHOP;
    case 'n': case 'N': return white ? WHITE_KNIGHT : BLACK_KNIGHT;
    default: return EMPTY;
    }
}

}  // namespace

std::vector<std::string> list_texts(const MoveNode* list)
{
    std::vector<std::string> texts;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        // Room for five characters, as in e7e8Q, and the closing null.
        char text[6];
        move_text(*node, text);
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<std::string> generation_order(const MoveNode* list)
{
    std::vector<std::string> texts = list_texts(list);
    std::reverse(texts.begin(), texts.end());
    return texts;
}

bool links_consistent(const MoveNode* list)
{
    const MoveNode* previous = nullptr;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        if (node->prev != previous) {
            return false;
        }
        previous = node;
    }
    return true;
}

// The text must hold at least four characters and name squares from a1 to h8, because its
// characters become board indices directly.
MoveNode move_on(const Board& board, std::string_view text)
{
    MoveNode move{};
    move.from.file = static_cast<std::uint32_t>(text[0] - 'a');
    move.from.rank = static_cast<std::uint32_t>(text[1] - '1');
    move.to.file = static_cast<std::uint32_t>(text[2] - 'a');
    move.to.rank = static_cast<std::uint32_t>(text[3] - '1');
    move.piece = board.squares[square_index(move.from.file, move.from.rank)];
    move.captured = board.squares[square_index(move.to.file, move.to.rank)];
    const bool white = is_white_piece(move.piece);
    if (text.size() > 4) {
        move.promotion = promotion_code(text[4], white);
    }
    const bool pawn = move.piece == WHITE_PAWN || move.piece == BLACK_PAWN;
    // The pawn taken en passant does not stand on the destination, so its code is filled in here:
    // a white e5d6 with d6 empty captures BLACK_PAWN.
    if (pawn && move.from.file != move.to.file && move.captured == EMPTY) {
        move.en_passant = 1;
        move.captured = white ? BLACK_PAWN : WHITE_PAWN;
    }
    return move;
}
