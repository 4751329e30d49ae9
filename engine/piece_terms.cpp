// Where the pieces stand: knights, bishops, rooks, queens and kings, the mating-phase term and
// the two distance functions. Every term adds to the accumulator from White's view; each Black
// rule is the White rule with the ranks reversed and the sign turned.

#include "engine/evaluate.h"

#include <array>

#include "engine/engine_state.h"
#include "engine/eval_squares.h"
#include "engine/piece_maps.h"

namespace {

constexpr std::int32_t BOARD_EDGE = 7;
constexpr std::int32_t MAX_CENTRE_DISTANCE = 6;

constexpr std::int32_t KNIGHT_CENTRE_BONUS = 24;
constexpr std::int32_t KNIGHT_DISTANCE_WEIGHT = 4;

// A bishop walking its diagonals counts 1 per square plus what stands there; the offset makes
// a bishop in a corner of an empty board worth 0.
constexpr std::int32_t BISHOP_START = -7;
constexpr std::int32_t BISHOP_SQUARE = 1;
// Value to a bishop of each square content (nothing, the White king to pawn, the Black king to
// pawn), for a Black bishop and for a White one.
constexpr std::int32_t ON_DIAGONAL[2][BLACK_PAWN + 1] = {
    {0, 10, 9, 5, 3, 3, 1, 0, 3, 2, 1, 1, 1},  // Black bishop
    {0, 0, 3, 2, 1, 1, 1, 10, 9, 5, 3, 3, 1},  // White bishop
};
// An own pawn on its own half blocks the bishop's long diagonals.
constexpr std::int32_t OWN_BLOCKING_PAWN = -5;
constexpr std::uint32_t OWN_HALF_LAST_RANK = 3;

constexpr std::int32_t ROOK_SQUARE = 2;
constexpr std::int32_t ROOK_SEES_ROOK = 10;
constexpr std::int32_t ROOK_SEVENTH_KING_CUT_OFF = 40;
constexpr std::int32_t ROOK_SEVENTH = 27;
constexpr std::int32_t ROOK_HALF_OPEN_FILE = 4;
constexpr std::int32_t ROOK_OPEN_FILE = 10;
constexpr std::int32_t ROOK_TROPISM_BASE = 14;
constexpr std::int32_t ROOK_TROPISM_WEIGHT = 2;
constexpr std::int32_t QUEEN_TROPISM_BASE = 21;
constexpr std::int32_t QUEEN_TROPISM_WEIGHT = 3;

// King on its first rank, by file a..h.
constexpr std::int32_t KING_HOME_RANK[8] = {15, 25, 10, -10, 0, 5, 25, 15};
constexpr std::int32_t SHIELD_PAWN_NEAR = 15;
constexpr std::int32_t SHIELD_PAWN_FAR = 5;
constexpr std::int32_t KING_SECOND_RANK_KNIGHT_FILE = 15;  // b- or g-file
constexpr std::int32_t KING_SECOND_RANK_EDGE = 10;         // a- or h-file
constexpr std::int32_t KING_SECOND_RANK_CENTRE = -15;
// King further up the board, by relative rank 2..7.
constexpr std::int32_t KING_ADVANCED[8] = {0, 0, -40, -100, -200, -400, -400, -400};

constexpr std::int32_t MOP_UP_EDGE_WEIGHT = 9;
constexpr std::int32_t MOP_UP_CLOSING_WEIGHT = 2;
constexpr std::int32_t MOP_UP_KING_SQUARE = 2;


// Relative rank: the rank index seen from White's side, or from Black's side for Black.
std::uint32_t relative_rank(std::uint32_t rank, bool white) { return white ? rank : BOARD_EDGE - rank; }

std::uint32_t absolute_rank(std::uint32_t relative, bool white) { return white ? relative : BOARD_EDGE - relative; }

constexpr SquareValues KNIGHT_CENTRALISATION = square_values([](std::uint32_t square) {
    return KNIGHT_CENTRE_BONUS - KNIGHT_DISTANCE_WEIGHT * static_cast<std::int32_t>(index_centre_distance(square));
});

// Steps closer to the centre than a corner.
constexpr SquareValues CENTRALISATION = square_values([](std::uint32_t square) {
    return MAX_CENTRE_DISTANCE - static_cast<std::int32_t>(index_centre_distance(square));
});

// What `content` on a square of rank `rank` is worth to a bishop of the given colour.
std::int32_t diagonal_value(bool white_bishop, PieceCode content, std::uint32_t rank)
{
    const PieceCode own_pawn = white_bishop ? WHITE_PAWN : BLACK_PAWN;
    if (content == own_pawn && relative_rank(rank, white_bishop) <= OWN_HALF_LAST_RANK) {
        return OWN_BLOCKING_PAWN;
    }
    return ON_DIAGONAL[white_bishop ? 1 : 0][content];
}

PieceCode square_content(const Board& board, std::uint32_t file, std::uint32_t rank)
{
    return board.squares[square_index(file, rank)];
}

// A bishop's sum on the four diagonals from `from`, to the edge whatever stands between: one
// for every square, and what stands on the occupied ones.
std::int32_t bishop_sum(bool white, const Board& board, const PieceMaps& maps, std::uint32_t from)
{
    const SquareSet lines = diagonal_lines(from);
    std::int32_t sum = BISHOP_START + BISHOP_SQUARE * square_count(lines);
    for (SquareSet pieces = lines & maps.occupied; pieces != 0;) {
        const std::uint32_t square = pop_square(pieces);
        sum += diagonal_value(white, board.squares[square], rank_of(square));
    }
    return sum;
}

// What a rook on one line of eight squares sees from position `at`, the line's pieces being
// the bits of `line`: the squares reached both ways, each way ending on the first piece met, and
// those pieces.
struct LineView {
    std::uint8_t reached;
    std::uint8_t stops;
};

constexpr LineView line_view(std::uint32_t at, std::uint32_t line)
{
    LineView view{0, 0};
    for (std::uint32_t step = at + 1; step < 8; ++step) {
        ++view.reached;
        if (((line >> step) & 1U) != 0) {
            view.stops = static_cast<std::uint8_t>(view.stops | (1U << step));
            break;
        }
    }
    for (std::uint32_t step = at; step-- > 0;) {
        ++view.reached;
        if (((line >> step) & 1U) != 0) {
            view.stops = static_cast<std::uint8_t>(view.stops | (1U << step));
            break;
        }
    }
    return view;
}

constexpr std::uint32_t LINE_PATTERNS = 256;
using LineViews = std::array<std::array<LineView, LINE_PATTERNS>, 8>;

constexpr LineViews line_views()
{
    LineViews views{};
    for (std::uint32_t at = 0; at < 8; ++at) {
        for (std::uint32_t line = 0; line < LINE_PATTERNS; ++line) {
            views[at][line] = line_view(at, line);
        }
    }
    return views;
}

constexpr LineViews LINE_VIEWS = line_views();

// The squares of `set` on the file, as bits by rank.
std::uint32_t file_line(SquareSet set, std::uint32_t file)
{
    return static_cast<std::uint32_t>(set >> (8 * file)) & 0xffU;
}

// The squares of `set` on the rank, as bits by file: the rank's bits, one per file byte, are
// multiplied into the top byte without carries.
std::uint32_t rank_line(SquareSet set, std::uint32_t rank)
{
    constexpr SquareSet GATHER = 0x0102040810204080ULL;
    return static_cast<std::uint32_t>((((set >> rank) & FILE_BASES) * GATHER) >> 56);
}

// Set bits of a line's stops, at most one each way.
std::int32_t stop_count(std::uint32_t stops) { return (stops != 0 ? 1 : 0) + ((stops & (stops - 1)) != 0 ? 1 : 0); }

// A rook's sum along its four rays, each ending on the first piece met (counted whoever owns
// it), plus the seventh rank.
std::int32_t rook_sum(bool white, const PieceMaps& maps, std::uint32_t from)
{
    const std::uint32_t file = file_of(from);
    const std::uint32_t rank = rank_of(from);
    const SquareSet own_rooks = maps.by_code[white ? WHITE_ROOK : BLACK_ROOK];
    const LineView along_file = LINE_VIEWS[rank][file_line(maps.occupied, file)];
    const LineView along_rank = LINE_VIEWS[file][rank_line(maps.occupied, rank)];
    const std::int32_t rooks_seen = stop_count(along_file.stops & file_line(own_rooks, file)) +
                                    stop_count(along_rank.stops & rank_line(own_rooks, rank));
    std::int32_t sum = ROOK_SQUARE * (along_file.reached + along_rank.reached) + ROOK_SEES_ROOK * rooks_seen;
    constexpr std::uint32_t SEVENTH = 6;
    constexpr std::uint32_t EIGHTH = 7;
    if (relative_rank(rank, white) == SEVENTH) {
        const SquareNode& enemy_king = white ? eval_state.black_king : eval_state.white_king;
        sum += relative_rank(enemy_king.rank, white) == EIGHTH ? ROOK_SEVENTH_KING_CUT_OFF : ROOK_SEVENTH;
    }
    return sum;
}

// The rooks' share from the files holding own and enemy pawns.
std::int32_t rook_file_bonus(SquareSet rooks, SquareSet own_pawn_files, SquareSet enemy_pawn_files)
{
    const SquareSet without_own_pawn = rooks & ~own_pawn_files;
    const std::int32_t half_open = sparse_count(without_own_pawn & enemy_pawn_files);
    const std::int32_t open = sparse_count(without_own_pawn) - half_open;
    return ROOK_HALF_OPEN_FILE * half_open + ROOK_OPEN_FILE * open;
}

std::int32_t tropism(SquareSet pieces, const SquareNode& enemy_king, std::int32_t base, std::int32_t weight)
{
    if (pieces == 0) {
        return 0;
    }
    const auto& from_king = SQUARE_DISTANCES[square_index(enemy_king.file, enemy_king.rank)];
    std::int32_t sum = 0;
    while (pieces != 0) {
        sum += base - weight * from_king[pop_square(pieces)];
    }
    return sum;
}

std::int32_t centralisation(const SquareNode& square) { return CENTRALISATION[square_index(square.file, square.rank)]; }

// Pawns of the king's side on the two ranks in front of a king on its first rank.
// Every square of each file and the files beside it.
constexpr std::array<SquareSet, 8> SHIELD_FILES = [] {
    constexpr SquareSet FILE_SQUARES = 0xff;
    std::array<SquareSet, 8> files{};
    for (std::uint32_t file = 0; file < 8; ++file) {
        files[file] = (FILE_SQUARES << (8 * file)) | (FILE_SQUARES << (8 * file) << 8);
        files[file] |= file > 0 ? FILE_SQUARES << (8 * (file - 1)) : 0;
    }
    return files;
}();

std::int32_t pawn_shield(bool white, SquareSet own_pawns, const SquareNode& king)
{
    const SquareSet shield_pawns = own_pawns & SHIELD_FILES[king.file];
    return SHIELD_PAWN_NEAR * sparse_count(shield_pawns & (FILE_BASES << absolute_rank(1, white))) +
           SHIELD_PAWN_FAR * sparse_count(shield_pawns & (FILE_BASES << absolute_rank(2, white)));
}

std::int32_t king_safety(bool white, SquareSet own_pawns, const SquareNode& king)
{
    const std::uint32_t rank = relative_rank(king.rank, white);
    if (rank == 0) {
        return KING_HOME_RANK[king.file] + pawn_shield(white, own_pawns, king);
    }
    if (rank == 1) {
        if (king.file == 1 || king.file == 6) {
            return KING_SECOND_RANK_KNIGHT_FILE;
        }
        if (king.file == 0 || king.file == 7) {
            return KING_SECOND_RANK_EDGE;
        }
        return KING_SECOND_RANK_CENTRE;
    }
    return KING_ADVANCED[rank];
}

// The stronger side's share: the weaker king pushed to the edge, the stronger king and knights
// brought close to it.
std::int32_t mop_up(const SquareNode& strong_king, const SquareNode& weak_king, SquareSet strong_knights)
{
    constexpr std::uint32_t FILE_C = 2;
    constexpr std::uint32_t FILE_F = 5;
    constexpr std::uint32_t RANK_3 = 2;
    constexpr std::uint32_t RANK_6 = 5;
    std::int32_t score = MOP_UP_EDGE_WEIGHT * static_cast<std::int32_t>(centre_distance(weak_king));
    score -= MOP_UP_CLOSING_WEIGHT * static_cast<std::int32_t>(square_distance(strong_king, weak_king));
    const auto& from_weak_king = SQUARE_DISTANCES[square_index(weak_king.file, weak_king.rank)];
    while (strong_knights != 0) {
        score -= MOP_UP_CLOSING_WEIGHT * from_weak_king[pop_square(strong_knights)];
    }
    if (strong_king.file == FILE_C || strong_king.file == FILE_F || strong_king.rank == RANK_3 ||
        strong_king.rank == RANK_6) {
        score += MOP_UP_KING_SQUARE;
    }
    return score;
}

}  // namespace

// Distance from the four centre squares: file and rank steps added, 0 to 6.
std::uint32_t centre_distance(const SquareNode& square)
{
    return axis_centre_distance(square.file) + axis_centre_distance(square.rank);
}

// Steps along files plus steps along ranks from a to b.
std::uint32_t square_distance(const SquareNode& a, const SquareNode& b)
{
    return axis_distance(a.file, b.file) + axis_distance(a.rank, b.rank);
}

// What stands on `square`, valued for a bishop of the given colour.
std::int32_t diagonal_square_value(bool white_bishop, const Board& board, const SquareNode& square)
{
    return diagonal_value(white_bishop, square_content(board, square.file, square.rank), square.rank);
}

// Knights: 24 on a centre square, 4 less per step away.
void eval_knight_centralisation(const PieceMaps& maps)
{
    eval_state.eval_accumulator += table_sum(maps.by_code[WHITE_KNIGHT], KNIGHT_CENTRALISATION) -
                                   table_sum(maps.by_code[BLACK_KNIGHT], KNIGHT_CENTRALISATION);
}

// Bishops: w times what their four diagonals hold, seen through every piece.
void eval_bishop_diagonals(const Board& board, const PieceMaps& maps, std::int32_t w)
{
    for (SquareSet bishops = maps.by_code[WHITE_BISHOP]; bishops != 0;) {
        eval_state.eval_accumulator += w * bishop_sum(true, board, maps, pop_square(bishops));
    }
    for (SquareSet bishops = maps.by_code[BLACK_BISHOP]; bishops != 0;) {
        eval_state.eval_accumulator -= w * bishop_sum(false, board, maps, pop_square(bishops));
    }
}

// Rooks: squares they see, connected rooks, and the seventh rank.
void eval_rooks(const PieceMaps& maps)
{
    for (SquareSet rooks = maps.by_code[WHITE_ROOK]; rooks != 0;) {
        eval_state.eval_accumulator += rook_sum(true, maps, pop_square(rooks));
    }
    for (SquareSet rooks = maps.by_code[BLACK_ROOK]; rooks != 0;) {
        eval_state.eval_accumulator -= rook_sum(false, maps, pop_square(rooks));
    }
}

// Rooks on open (10) and half-open (4) files.
void eval_rook_files(const PieceMaps& maps, const PawnTerms& pawns)
{
    eval_state.eval_accumulator +=
        rook_file_bonus(maps.by_code[WHITE_ROOK], pawns.white_pawn_files, pawns.black_pawn_files);
    eval_state.eval_accumulator -=
        rook_file_bonus(maps.by_code[BLACK_ROOK], pawns.black_pawn_files, pawns.white_pawn_files);
}

// Rooks near the enemy king: 14 less 2 per step.
void eval_rook_tropism(const PieceMaps& maps)
{
    eval_state.eval_accumulator +=
        tropism(maps.by_code[WHITE_ROOK], eval_state.black_king, ROOK_TROPISM_BASE, ROOK_TROPISM_WEIGHT);
    eval_state.eval_accumulator -=
        tropism(maps.by_code[BLACK_ROOK], eval_state.white_king, ROOK_TROPISM_BASE, ROOK_TROPISM_WEIGHT);
}

// Queens near the centre, k per step closer than a corner.
void eval_queen_centralisation(const PieceMaps& maps, std::int32_t k)
{
    eval_state.eval_accumulator +=
        k * (table_sum(maps.by_code[WHITE_QUEEN], CENTRALISATION) - table_sum(maps.by_code[BLACK_QUEEN], CENTRALISATION));
}

// Queens near the enemy king: 21 less 3 per step.
void eval_queen_tropism(const PieceMaps& maps)
{
    eval_state.eval_accumulator +=
        tropism(maps.by_code[WHITE_QUEEN], eval_state.black_king, QUEEN_TROPISM_BASE, QUEEN_TROPISM_WEIGHT);
    eval_state.eval_accumulator -=
        tropism(maps.by_code[BLACK_QUEEN], eval_state.white_king, QUEEN_TROPISM_BASE, QUEEN_TROPISM_WEIGHT);
}

// Kings: sheltered in a corner of their first rank behind their pawns, exposed further up.
void eval_king_safety(const PieceMaps& maps)
{
    eval_state.eval_accumulator += king_safety(true, maps.by_code[WHITE_PAWN], eval_state.white_king);
    eval_state.eval_accumulator -= king_safety(false, maps.by_code[BLACK_PAWN], eval_state.black_king);
}

// Kings near the centre, k per step closer than a corner.
void eval_king_centralisation(std::int32_t k)
{
    eval_state.eval_accumulator += k * centralisation(eval_state.white_king);
    eval_state.eval_accumulator -= k * centralisation(eval_state.black_king);
}

// The mating phase: the side ahead in material drives the other king to the edge. With
// equal material Black is taken as the side ahead.
void eval_mop_up(const PieceMaps& maps)
{
    const std::int32_t difference = eval_state.root_material_diff + eval_state.material_diff_change;
    if (difference > 0) {
        eval_state.eval_accumulator +=
            mop_up(eval_state.white_king, eval_state.black_king, maps.by_code[WHITE_KNIGHT]);
    } else {
        eval_state.eval_accumulator -=
            mop_up(eval_state.black_king, eval_state.white_king, maps.by_code[BLACK_KNIGHT]);
    }
}
