/*
 * Turns a move text into a move on the text board. apply_move_text copies and trims the text, then
 * tries castling, coordinates, piece forms and pawn forms in that order. The last two translate
 * the text into candidate and target squares, and move_first_candidate searches these for the
 * first pair that check_move accepts. Moves found this way are played by play_found_move, which
 * writes to the board only after its own check has passed, so a failed search leaves the position
 * as it was.
 */
#include "adapter/move_text.h"

#include <cctype>
#include <cstring>

namespace {

constexpr std::uint32_t BOARD_SIZE = 8;
constexpr char ANY_PIECE = 0;  // candidate filter: whatever own piece stands there

struct Square {
    std::uint32_t file;
    std::uint32_t rank;
};

// Squares in the order candidates are tried.
struct SquareList {
    Square squares[BOARD_SIZE * BOARD_SIZE];
    std::uint32_t count;
};

SquareList single_square(Square square) { return SquareList{{square}, 1}; }

SquareList whole_file(std::uint32_t file)
{
    SquareList list{};
    for (std::uint32_t rank = 0; rank < BOARD_SIZE; ++rank) {
        list.squares[list.count++] = Square{file, rank};
    }
    return list;
}

SquareList whole_rank(std::uint32_t rank)
{
    SquareList list{};
    for (std::uint32_t file = 0; file < BOARD_SIZE; ++file) {
        list.squares[list.count++] = Square{file, rank};
    }
    return list;
}

// File by file from a to h, rank 1 to 8 within each.
SquareList whole_board()
{
    SquareList list{};
    for (std::uint32_t file = 0; file < BOARD_SIZE; ++file) {
        for (std::uint32_t rank = 0; rank < BOARD_SIZE; ++rank) {
            list.squares[list.count++] = Square{file, rank};
        }
    }
    return list;
}

bool is_file(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank(char c) { return c >= '1' && c <= '8'; }
std::uint32_t file_of(char c) { return static_cast<std::uint32_t>(c - 'a'); }
std::uint32_t rank_of(char c) { return static_cast<std::uint32_t>(c - '1'); }
Square square_of(const char* text) { return Square{file_of(text[0]), rank_of(text[1])}; }
// The rank byte is read only when the first byte is a file letter, so a test at the terminator
// does not look behind it.
bool is_square(const char* text) { return is_file(text[0]) && is_rank(text[1]); }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool starts_with(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool starts_with_case_blind(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (lower(*text) != lower(*prefix)) {
            return false;
        }
    }
    return true;
}

// Plays a move check_move accepts, with en passant and promotion; the text gives the promotion.
TextMoveCode play_found_move(TextBoard& board, const char* text, Square from, Square to)
{
    const std::uint16_t result = check_move(board, from.file, from.rank, to.file, to.rank);
    if (result == MOVE_IMPOSSIBLE) {
        return TEXT_MOVE_ILLEGAL;
    }
    // Any other result names a further square to empty, that of the pawn taken en passant: rank
    // index in the low four bits, file index above them. For e5xd6 that pawn stands on d5, file 3
    // and rank 4, so 0x34 clears rows[4][3].
    if (result != MOVE_POSSIBLE) {
        board.rows[result & 0xF][result >> 4] = ' ';
    }
    char piece = board.rows[from.rank][from.file];
    board.rows[from.rank][from.file] = ' ';
    const char promotion = promotion_letter(text);
    // A pawn reaching its last rank becomes a queen unless the text names another piece: for White
    // "e7e8" gives 'Q' and "e7e8n" gives 'N'. White's pieces are upper case on the board, hence
    // the conversion on this side only.
    if (piece == 'P' && to.rank == BOARD_SIZE - 1) {
        piece = promotion != 0 ? upper(promotion) : 'Q';
    } else if (piece == 'p' && to.rank == 0) {
        piece = promotion != 0 ? promotion : 'q';
    }
    board.rows[to.rank][to.file] = piece;
    board.black_to_move = board.black_to_move != 0 ? 0 : 1;
    board.last_from_file = static_cast<std::uint8_t>(from.file);
    board.last_from_rank = static_cast<std::uint8_t>(from.rank);
    board.last_to_file = static_cast<std::uint8_t>(to.file);
    board.last_to_rank = static_cast<std::uint8_t>(to.rank);
    return text_move_code(from.file, from.rank, to.file, to.rank);
}

// Moves the first candidate holding `piece` (ANY_PIECE: any) that can reach one of the targets,
// candidates in their order and, for each, the targets in theirs.
TextMoveCode move_first_candidate(TextBoard& board, const char* text, const SquareList& candidates,
                                  const SquareList& targets, char piece)
{
    for (std::uint32_t c = 0; c < candidates.count; ++c) {
        const Square from = candidates.squares[c];
        if (piece != ANY_PIECE && board.rows[from.rank][from.file] != piece) {
            continue;
        }
        for (std::uint32_t t = 0; t < targets.count; ++t) {
            const Square to = targets.squares[t];
            // The first pair that passes wins, even when another piece could make the move too.
            // With White knights on b1 and f3 both able to reach d2, "Nd2" searches file by file,
            // meets b1 first and moves that knight. play_found_move calls check_move again because
            // it needs the en passant square from the result.
            if (check_move(board, from.file, from.rank, to.file, to.rank) != MOVE_IMPOSSIBLE) {
                return play_found_move(board, text, from, to);
            }
        }
    }
    return TEXT_MOVE_ILLEGAL;
}

// The pawn forms move an own pawn when one can, else whatever own piece stands on a candidate.
TextMoveCode move_pawn_or_other(TextBoard& board, const char* text, const SquareList& candidates,
                                const SquareList& targets)
{
    const char pawn = board.black_to_move != 0 ? 'p' : 'P';
    // A failed first pass has changed nothing, so the second starts from the same position: "e4"
    // can move a knight when no pawn reaches e4.
    const TextMoveCode code = move_first_candidate(board, text, candidates, targets, pawn);
    return code != TEXT_MOVE_ILLEGAL ? code : move_first_candidate(board, text, candidates, targets, ANY_PIECE);
}

bool is_long_castling(const TextBoard& board, const char* text)
{
    // The coordinate texts count as castling only while the king stands on its home square; with
    // another piece on e1, "e1c1" is left to the ordinary coordinate form.
    return starts_with_case_blind(text, "O-O-O") || starts_with(text, "0-0-0") ||
           (starts_with(text, "e8c8") && board.rows[7][4] == 'k') ||
           (starts_with(text, "e1c1") && board.rows[0][4] == 'K');
}

bool is_short_castling(const TextBoard& board, const char* text)
{
    return starts_with_case_blind(text, "O-O") || starts_with(text, "0-0") ||
           (starts_with(text, "e8g8") && board.rows[7][4] == 'k') ||
           (starts_with(text, "e1g1") && board.rows[0][4] == 'K');
}

// Lower-case 'b' is left out because it is also a file: "bxc3" has to reach the pawn forms. The
// NUL test is needed since strchr also finds the terminator of its string.
bool is_piece_letter(char c) { return c != '\0' && (std::strchr("NBRQK", c) != nullptr || std::strchr("nrqk", c) != nullptr); }

// A text beginning with a piece letter: Ng1f3, N1f3, Ngf3, Nxf3, Nf3, Ngxf3, N1xf3.
TextMoveCode apply_piece_move(TextBoard& board, const char* text)
{
    const char piece = board.black_to_move != 0 ? lower(text[0]) : upper(text[0]);
    // The form with a full origin square has to come first: the later test for a square at text[1]
    // would also match "Ng1f3" and send a knight to g1.
    if (is_square(text + 1) && is_square(text + 3)) {
        return move_first_candidate(board, text, single_square(square_of(text + 1)),
                                    single_square(square_of(text + 3)), piece);
    }
    if (is_square(text + 2)) {
        const SquareList target = single_square(square_of(text + 2));
        if (is_rank(text[1])) {
            return move_first_candidate(board, text, whole_rank(rank_of(text[1])), target, piece);
        }
        if (is_file(text[1])) {
            return move_first_candidate(board, text, whole_file(file_of(text[1])), target, piece);
        }
        if (text[1] == 'x') {
            return move_first_candidate(board, text, whole_board(), target, piece);
        }
    }
    if (is_file(text[1]) && is_rank(text[2])) {
        return move_first_candidate(board, text, whole_board(), single_square(square_of(text + 1)), piece);
    }
    if (is_file(text[1]) && text[2] == 'x' && is_square(text + 3)) {
        return move_first_candidate(board, text, whole_file(file_of(text[1])),
                                    single_square(square_of(text + 3)), piece);
    }
    if (is_rank(text[1]) && text[2] == 'x' && is_square(text + 3)) {
        return move_first_candidate(board, text, whole_rank(rank_of(text[1])),
                                    single_square(square_of(text + 3)), piece);
    }
    return TEXT_MOVE_ILLEGAL;
}

// Texts without a piece letter: e4, e8=N, ef, exf, ed5, exd5, 5xd6.
TextMoveCode apply_pawn_form(TextBoard& board, const char* text)
{
    if (is_square(text) && is_move_decoration(text[2])) {
        // strchr would find the terminator, so "e8=" without a letter needs a test of its own to
        // be refused.
        if (text[2] == '=' && (text[3] == '\0' || std::strchr("rnbq", lower(text[3])) == nullptr)) {
            return TEXT_MOVE_ILLEGAL;
        }
        return move_pawn_or_other(board, text, whole_board(), single_square(square_of(text)));
    }
    // Asking for a decoration after the second file keeps "ed5" for the next form, which aims at
    // d5 alone; "ed" tries the whole d file, rank 1 first.
    if (is_file(text[0]) && is_file(text[1]) && is_move_decoration(text[2])) {
        return move_pawn_or_other(board, text, whole_file(file_of(text[0])), whole_file(file_of(text[1])));
    }
    if (is_file(text[0]) && is_square(text + 1)) {
        return move_pawn_or_other(board, text, whole_file(file_of(text[0])), single_square(square_of(text + 1)));
    }
    if (is_file(text[0]) && text[1] == 'x' && is_square(text + 2)) {
        return move_pawn_or_other(board, text, whole_file(file_of(text[0])), single_square(square_of(text + 2)));
    }
    if (is_rank(text[0]) && text[1] == 'x' && is_square(text + 2)) {
        return move_pawn_or_other(board, text, whole_rank(rank_of(text[0])), single_square(square_of(text + 2)));
    }
    return TEXT_MOVE_ILLEGAL;
}

}  // namespace

bool is_blank_byte(char byte)
{
    // char may be signed, and bytes from 128 up would then compare as negative numbers.
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 1 && value <= 32) || value >= 128;
}

bool is_move_decoration(char byte)
{
    return byte == '\0' || is_blank_byte(byte) || std::strchr("+#=!?", byte) != nullptr;
}

void trim_move_text(char* text)
{
    std::size_t start = 0;
    while (text[start] != '\0' && (is_blank_byte(text[start]) || text[start] == '.')) {
        ++start;
    }
    std::size_t length = std::strlen(text + start);
    // memmove, since the two ranges may overlap; length + 1 takes the terminator along. A text of
    // blanks and dots only becomes empty here.
    std::memmove(text, text + start, length + 1);
    while (length > 0 && is_blank_byte(text[length - 1])) {
        text[--length] = '\0';
    }
}

char promotion_letter(const char* text)
{
    std::size_t index = std::strlen(text);
    if (index == 0) {
        return 0;
    }
    --index;
    // "e8=N+" steps back over '+' to 'N' and gives 'n'; "e8" stops at '8' and gives 0. The index
    // test keeps a text of decorations only from running off its front.
    while (index > 0 && is_move_decoration(text[index])) {
        --index;
    }
    const char letter = lower(text[index]);
    return std::strchr("rnbq", letter) != nullptr && letter != '\0' ? letter : 0;
}

TextMoveCode apply_move_text(TextBoard& board, const char* text)
{
    // strncpy adds no terminator to a text of 15 bytes or more; the zero-filled sixteenth byte
    // supplies it. Leading blanks count towards the 15, as the cut comes before the trimming.
    char work[MOVE_TEXT_READ_LENGTH + 1] = {};
    std::strncpy(work, text, MOVE_TEXT_READ_LENGTH);
    trim_move_text(work);
    // Long castling is tested first because "O-O-O" also begins with "O-O". Both come before the
    // coordinate form, which would otherwise take a king's "e1g1" as an ordinary move.
    if (is_long_castling(board, work)) {
        return castle(board, true);
    }
    if (is_short_castling(board, work)) {
        return castle(board, false);
    }
    if (is_square(work) && is_square(work + 2)) {
        return play_found_move(board, work, square_of(work), square_of(work + 2));
    }
    if (is_piece_letter(work[0])) {
        return apply_piece_move(board, work);
    }
    return apply_pawn_form(board, work);
}
