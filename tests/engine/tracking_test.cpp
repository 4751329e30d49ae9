#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/tracking.h"
#include "tests/support/fen.h"

namespace {

constexpr PieceCode LISTED_PIECES[10] = {WHITE_QUEEN,  BLACK_QUEEN,  WHITE_ROOK,  BLACK_ROOK,  WHITE_BISHOP,
                                         BLACK_BISHOP, WHITE_KNIGHT, BLACK_KNIGHT, WHITE_PAWN, BLACK_PAWN};

std::string square_name(std::uint32_t index)
{
    return {static_cast<char>('a' + index / 8), static_cast<char>('1' + index % 8)};
}

std::uint32_t square_of(std::string_view name)
{
    return square_index(static_cast<std::uint32_t>(name[0] - 'a'), static_cast<std::uint32_t>(name[1] - '1'));
}

std::string move_name(const MoveNode& move)
{
    char text[8];
    move_text(move, text);
    return text;
}

// The squares of a list as a sorted set of board indices; `links_ok` turns false on a broken
// back link.
std::vector<std::uint32_t> square_set(const SquareNode* list, bool& links_ok)
{
    std::vector<std::uint32_t> squares;
    for (const SquareNode* node = list; node != nullptr; node = node->next) {
        squares.push_back(square_index(node->file, node->rank));
        if (node->next != nullptr && node->next->prev != node) {
            links_ok = false;
        }
    }
    std::sort(squares.begin(), squares.end());
    return squares;
}

// Everything in the evaluation state, with the lists as square sets.
struct Snapshot {
    std::int32_t root_material_diff, root_material_total, material_diff_change, material_total_change;
    std::int32_t white_pawns, black_pawns, white_promotions, black_promotions;
    std::uint32_t white_king, black_king;
    std::array<std::vector<std::uint32_t>, 10> lists;
    bool links_ok;
    std::array<std::uint32_t, 8> white_home, black_home;
    std::uint32_t white_castled, black_castled;
    std::uint16_t white_move_count, black_move_count, white_target_count, black_target_count;
    std::array<std::uint32_t, 64> white_targets, black_targets;
    std::array<std::uint16_t, 8> white_pawns_per_file, black_pawns_per_file;
    std::int32_t eval_accumulator;

    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot()
{
    const EvalState& s = eval_state;
    Snapshot shot{};
    shot.root_material_diff = s.root_material_diff;
    shot.root_material_total = s.root_material_total;
    shot.material_diff_change = s.material_diff_change;
    shot.material_total_change = s.material_total_change;
    shot.white_pawns = s.white_pawns;
    shot.black_pawns = s.black_pawns;
    shot.white_promotions = s.white_promotions;
    shot.black_promotions = s.black_promotions;
    shot.white_king = square_index(s.white_king.file, s.white_king.rank);
    shot.black_king = square_index(s.black_king.file, s.black_king.rank);
    shot.links_ok = true;
    for (std::size_t index = 0; index < 10; ++index) {
        shot.lists[index] = square_set(*piece_list(LISTED_PIECES[index]), shot.links_ok);
    }
    std::copy(std::begin(s.white_home), std::end(s.white_home), shot.white_home.begin());
    std::copy(std::begin(s.black_home), std::end(s.black_home), shot.black_home.begin());
    shot.white_castled = s.white_castled;
    shot.black_castled = s.black_castled;
    shot.white_move_count = s.white_move_count;
    shot.black_move_count = s.black_move_count;
    shot.white_target_count = s.white_target_count;
    shot.black_target_count = s.black_target_count;
    std::memcpy(shot.white_targets.data(), s.white_targets, sizeof s.white_targets);
    std::memcpy(shot.black_targets.data(), s.black_targets, sizeof s.black_targets);
    std::copy(std::begin(s.white_pawns_per_file), std::end(s.white_pawns_per_file),
              shot.white_pawns_per_file.begin());
    std::copy(std::begin(s.black_pawns_per_file), std::end(s.black_pawns_per_file),
              shot.black_pawns_per_file.begin());
    shot.eval_accumulator = s.eval_accumulator;
    return shot;
}

void PrintTo(const Snapshot& shot, std::ostream* out)
{
    *out << "material " << shot.root_material_diff << '/' << shot.root_material_total << " change "
         << shot.material_diff_change << '/' << shot.material_total_change << " pawns " << shot.white_pawns << '/'
         << shot.black_pawns << " promotions " << shot.white_promotions << '/' << shot.black_promotions
         << " kings " << square_name(shot.white_king) << '/' << square_name(shot.black_king) << " castled "
         << shot.white_castled << '/' << shot.black_castled << " links " << shot.links_ok << " home ";
    for (std::uint32_t flag : shot.white_home) {
        *out << flag;
    }
    *out << '/';
    for (std::uint32_t flag : shot.black_home) {
        *out << flag;
    }
    for (std::size_t index = 0; index < 10; ++index) {
        *out << " [" << index << ":";
        for (std::uint32_t square : shot.lists[index]) {
            *out << ' ' << square_name(square);
        }
        *out << ']';
    }
}

// The state a fresh preparation gives for `board`; the state under way is kept aside and
// put back untouched.
Snapshot fresh_snapshot(Board board)
{
    const EvalState kept = eval_state;
    reset_eval_state();
    prepare_eval_state(board);
    const Snapshot fresh = snapshot();
    release_eval_state();
    eval_state = kept;
    return fresh;
}

bool is_castling_move(const MoveNode& move)
{
    return (move.piece == WHITE_KING || move.piece == BLACK_KING) && move.from.file == 4 &&
           (move.to.file == 2 || move.to.file == 6) && move.from.rank == move.to.rank;
}

// The home flag of a square of the move: White's on rank 1, Black's on rank 8, none elsewhere.
std::uint32_t* home_flag(Snapshot& shot, const SquareNode& square)
{
    if (square.rank == 0) {
        return &shot.white_home[square.file];
    }
    if (square.rank == 7) {
        return &shot.black_home[square.file];
    }
    return nullptr;
}

// A move only lowers home flags, and only on its own squares: the square it leaves, and the
// square it lands on when the mover is not of that rank's colour.
Snapshot expected_after_do(Snapshot before, const MoveNode& move)
{
    if (std::uint32_t* flag = home_flag(before, move.from)) {
        *flag = 0;
    }
    const bool enemy_lands = (move.to.rank == 0 && is_black_piece(move.piece)) ||
                             (move.to.rank == 7 && is_white_piece(move.piece));
    if (std::uint32_t* flag = home_flag(before, move.to); flag != nullptr && enemy_lands) {
        *flag = 0;
    }
    return before;
}

// Taking a move back sets the home flags of its own squares to whether they then hold their
// home piece. Every other flag keeps what the deeper moves left it (each checked at its own
// level), and every other field is exactly what it was before the do.
Snapshot expected_after_undo(Snapshot before, const Snapshot& done, const Snapshot& below, const Board& board,
                             const MoveNode& move)
{
    for (std::uint32_t file = 0; file < 8; ++file) {
        if (below.white_home[file] != done.white_home[file]) {
            before.white_home[file] = below.white_home[file];
        }
        if (below.black_home[file] != done.black_home[file]) {
            before.black_home[file] = below.black_home[file];
        }
    }
    for (const SquareNode& square : {move.from, move.to}) {
        if (std::uint32_t* flag = home_flag(before, square)) {
            const PieceCode home = square.rank == 0 ? WHITE_HOME_PIECES[square.file] : BLACK_HOME_PIECES[square.file];
            *flag = board.squares[square_index(square.file, square.rank)] == home ? 1 : 0;
        }
    }
    return before;
}

struct WalkTally {
    std::uint64_t moves = 0;
    std::uint64_t captures = 0;
    std::uint64_t promotions = 0;
    std::uint64_t en_passant = 0;
    std::uint64_t castles = 0;
    std::uint64_t home_flag_differences = 0;
};

void tally_move(const MoveNode& move, WalkTally& tally)
{
    ++tally.moves;
    tally.captures += move.captured != EMPTY ? 1 : 0;
    tally.promotions += move.promotion != EMPTY ? 1 : 0;
    tally.en_passant += move.en_passant;
    tally.castles += is_castling_move(move) ? 1 : 0;
}

// The two ways of tracking: everything, or everything but the piece lists.
// The undo of the counts takes what their do returned.
struct Tracker {
    CountChanges (*do_move)(const MoveNode&);
    void (*undo_move)(const MoveNode&, CountChanges);
    bool lists;
};
constexpr Tracker FULL_TRACKING{[](const MoveNode& move) {
                                    tracking_do_move(move);
                                    return CountChanges{0};
                                },
                                [](const MoveNode& move, CountChanges) { tracking_undo_move(move); }, true};
constexpr Tracker COUNT_TRACKING{tracking_do_counts, tracking_undo_counts, false};

// After a do, the incremental state describes the new board as a fresh preparation would;
// lists left alone are those of the root.
void expect_matches_fresh(const Board& child, const Tracker& tracker, const Snapshot& root, const std::string& line)
{
    const Snapshot tracked = snapshot();
    const Snapshot fresh = fresh_snapshot(child);
    EXPECT_EQ(tracked.lists, tracker.lists ? fresh.lists : root.lists) << line;
    EXPECT_TRUE(tracked.links_ok) << line;
    EXPECT_EQ(tracked.white_king, fresh.white_king) << line;
    EXPECT_EQ(tracked.black_king, fresh.black_king) << line;
    EXPECT_EQ(tracked.root_material_diff + tracked.material_diff_change, fresh.root_material_diff) << line;
    EXPECT_EQ(tracked.root_material_total + tracked.material_total_change, fresh.root_material_total) << line;
    EXPECT_EQ(tracked.white_pawns, fresh.white_pawns) << line;
    EXPECT_EQ(tracked.black_pawns, fresh.black_pawns) << line;
}

// Every legal line to `depth`, with each do checked against a fresh preparation and each
// undo against the state before the do. Stops at the first failure.
void walk(const Board& board, int depth, const Tracker& tracker, const Snapshot& root, const std::string& line,
          WalkTally& tally)
{
    MoveList moves = generate_moves(board);
    remove_illegal_moves(board, &moves);
    for (MoveNode* move = moves; move != nullptr && !::testing::Test::HasFailure(); move = move->next) {
        const std::string here = line + " " + move_name(*move);
        tally_move(*move, tally);
        const Snapshot before = snapshot();
        Board* child = make_move_copy(board, *move);
        const CountChanges changes = tracker.do_move(*move);
        expect_matches_fresh(*child, tracker, root, here);
        const Snapshot done = snapshot();
        const Snapshot flags_after_do = expected_after_do(before, *move);
        EXPECT_EQ(done.white_home, flags_after_do.white_home) << here;
        EXPECT_EQ(done.black_home, flags_after_do.black_home) << here;
        if (depth > 1) {
            walk(*child, depth - 1, tracker, root, here, tally);
        }
        const Snapshot below = snapshot();
        tracker.undo_move(*move, changes);
        const Snapshot after = snapshot();
        const Snapshot expected = expected_after_undo(before, done, below, board, *move);
        tally.home_flag_differences += expected == before ? 0 : 1;
        EXPECT_EQ(after, expected) << here;
        release_board(child);
    }
    free_move_list(&moves);
}

class TrackingWalkTest : public ::testing::Test {
protected:
    void SetUp() override { reset_eval_state(); }
    void TearDown() override { release_eval_state(); }

    WalkTally walk_from(std::string_view fen, int depth, const Tracker& tracker)
    {
        Board root = board_from_fen(fen);
        prepare_eval_state(root);
        WalkTally tally;
        walk(root, depth, tracker, snapshot(), std::string(fen) + ":", tally);
        release_eval_state();
        return tally;
    }
};

TEST_F(TrackingWalkTest, DoAndUndoFollowEveryLegalLine)
{
    struct Case {
        std::string_view fen;
        int depth;
    };
    const Case cases[] = {
        {START_FEN, 3},
        // Castling both ways for both sides, en passant after a2-a4.
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
        // Rook endgame: en passant both ways, many pawn moves.
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        // Promotions with and without capture for both sides, Black castling.
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
        // En passant available at once.
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 2},
        // Castling, then a Black bishop landing on the rook's old corner.
        {"4k3/1b6/8/8/8/8/8/4K2R w K - 0 1", 3},
        // Castling, then a piece of the castling side landing on the rook's old corner.
        {"4k3/8/8/8/8/6N1/8/4K2R w K - 0 1", 3},
        {"4k2r/8/6n1/8/8/8/8/4K3 b k - 0 1", 3},
    };
    WalkTally total;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        // The counts alone must follow exactly as they do beside the lists.
        walk_from(c.fen, c.depth, COUNT_TRACKING);
        ASSERT_FALSE(HasFailure()) << "counts only";
        const WalkTally tally = walk_from(c.fen, c.depth, FULL_TRACKING);
        ASSERT_FALSE(HasFailure());
        total.moves += tally.moves;
        total.captures += tally.captures;
        total.promotions += tally.promotions;
        total.en_passant += tally.en_passant;
        total.castles += tally.castles;
        total.home_flag_differences += tally.home_flag_differences;
    }
    // The walk really met the moves whose tracking is special.
    EXPECT_GT(total.captures, 1000U);
    EXPECT_GT(total.promotions, 100U);
    EXPECT_GT(total.en_passant, 10U);
    EXPECT_GT(total.castles, 50U);
    EXPECT_GT(total.home_flag_differences, 0U);
}

// Plays moves by their text on a stack of boards, over a prepared state.
class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override { reset_eval_state(); }
    void TearDown() override
    {
        while (!played.empty()) {
            take_back();
        }
        release_eval_state();
    }

    // Releases the state of the last start and prepares for a new position.
    void restart(std::string_view fen)
    {
        release_eval_state();
        boards.clear();
        start(fen);
    }

    void start(std::string_view fen)
    {
        boards.push_back(board_from_fen(fen));
        prepare_eval_state(boards.back());
    }

    // Plays a generated move of the current board, named like "e1g1" or "b7a8Q".
    void play(std::string_view text)
    {
        MoveList moves = generate_moves(boards.back());
        const MoveNode* found = moves;
        while (found != nullptr && move_name(*found) != text) {
            found = found->next;
        }
        ASSERT_NE(found, nullptr) << text << " is not generated";
        played.push_back(*found);
        free_move_list(&moves);
        Board* child = make_move_copy(boards.back(), played.back());
        boards.push_back(*child);
        release_board(child);
        tracking_do_move(played.back());
    }

    void take_back()
    {
        tracking_undo_move(played.back());
        played.pop_back();
        boards.pop_back();
    }

    static std::vector<std::string> squares(PieceCode piece)
    {
        bool links_ok = true;
        std::vector<std::string> names;
        for (std::uint32_t square : square_set(*piece_list(piece), links_ok)) {
            names.push_back(square_name(square));
        }
        EXPECT_TRUE(links_ok);
        return names;
    }

    static std::uint32_t white_home(std::string_view square) { return eval_state.white_home[square_of(square) / 8]; }
    static std::uint32_t black_home(std::string_view square) { return eval_state.black_home[square_of(square) / 8]; }
    static std::string white_king()
    {
        return square_name(square_index(eval_state.white_king.file, eval_state.white_king.rank));
    }
    static std::string black_king()
    {
        return square_name(square_index(eval_state.black_king.file, eval_state.black_king.rank));
    }

    std::vector<Board> boards;
    std::vector<MoveNode> played;
};

using Squares = std::vector<std::string>;

TEST_F(TrackingTest, MaterialChangesOfCapturesAndPromotions)
{
    struct Case {
        std::string_view fen;
        std::string_view move;
        std::int32_t diff_change, total_change;
        std::int32_t white_pawns, black_pawns, white_promotions, black_promotions;
    };
    const Case cases[] = {
        {"4k3/8/8/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 500, -500, 0, 0, 0, 0},
        {"2q1k3/8/8/8/8/8/8/2N1K3 b - - 0 1", "c8c1", -290, -290, 0, 0, 0, 0},
        {"8/3P2k1/8/8/8/8/8/4K3 w - - 0 1", "d7d8Q", 850, 850, 0, 0, 1, 0},
        {"8/3P2k1/8/8/8/8/8/4K3 w - - 0 1", "d7d8N", 190, 190, 0, 0, 1, 0},
        {"4k3/8/8/8/8/8/3p4/6K1 b - - 0 1", "d2d1q", -850, 850, 0, 0, 0, 1},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8Q", 1350, 350, 0, 0, 1, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100, -100, 1, 0, 0, 0},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", -100, -100, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + std::string(c.move));
        restart(c.fen);
        const Snapshot before = snapshot();
        play(c.move);
        if (HasFailure()) {
            return;
        }
        EXPECT_EQ(eval_state.material_diff_change, c.diff_change);
        EXPECT_EQ(eval_state.material_total_change, c.total_change);
        EXPECT_EQ(eval_state.white_pawns, c.white_pawns);
        EXPECT_EQ(eval_state.black_pawns, c.black_pawns);
        EXPECT_EQ(eval_state.white_promotions, c.white_promotions);
        EXPECT_EQ(eval_state.black_promotions, c.black_promotions);
        take_back();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(TrackingTest, WhiteCastlesKingSide)
{
    start("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play("e1g1");
    EXPECT_EQ(white_king(), "g1");
    EXPECT_EQ(squares(WHITE_ROOK), (Squares{"a1", "f1"}));
    EXPECT_EQ(white_home("e1"), 0U);
    EXPECT_EQ(white_home("h1"), 1U);
    EXPECT_EQ(eval_state.white_castled, 1U);
    take_back();
    EXPECT_EQ(white_king(), "e1");
    EXPECT_EQ(squares(WHITE_ROOK), (Squares{"a1", "h1"}));
    EXPECT_EQ(white_home("e1"), 1U);
    EXPECT_EQ(eval_state.white_castled, 0U);
}

TEST_F(TrackingTest, BlackCastlesQueenSide)
{
    start("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    play("e8c8");
    EXPECT_EQ(black_king(), "c8");
    EXPECT_EQ(squares(BLACK_ROOK), (Squares{"d8", "h8"}));
    EXPECT_EQ(black_home("e8"), 0U);
    EXPECT_EQ(black_home("a8"), 1U);
    EXPECT_EQ(eval_state.black_castled, 1U);
    EXPECT_EQ(eval_state.white_castled, 0U);
    take_back();
    EXPECT_EQ(black_king(), "e8");
    EXPECT_EQ(squares(BLACK_ROOK), (Squares{"a8", "h8"}));
    EXPECT_EQ(black_home("e8"), 1U);
    EXPECT_EQ(black_home("a8"), 1U);
    EXPECT_EQ(eval_state.black_castled, 0U);
}

TEST_F(TrackingTest, CapturePromotionSwapsTheEntries)
{
    start("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    play("b7a8Q");
    EXPECT_EQ(squares(WHITE_PAWN), Squares{});
    EXPECT_EQ(squares(BLACK_ROOK), Squares{});
    EXPECT_EQ(squares(WHITE_QUEEN), Squares{"a8"});
    EXPECT_EQ(black_home("a8"), 0U);
    take_back();
    EXPECT_EQ(squares(WHITE_QUEEN), Squares{});
    EXPECT_EQ(squares(WHITE_PAWN), Squares{"b7"});
    EXPECT_EQ(squares(BLACK_ROOK), Squares{"a8"});
    EXPECT_EQ(black_home("a8"), 1U);
}

TEST_F(TrackingTest, EnPassantTakesThePawnBesideTheMover)
{
    start("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    play("e5d6");
    EXPECT_EQ(squares(WHITE_PAWN), Squares{"d6"});
    EXPECT_EQ(squares(BLACK_PAWN), Squares{});
    take_back();
    EXPECT_EQ(squares(BLACK_PAWN), Squares{"d5"});

    restart("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    play("d4e3");
    EXPECT_EQ(squares(WHITE_PAWN), Squares{});
    EXPECT_EQ(squares(BLACK_PAWN), Squares{"e3"});
    take_back();
    EXPECT_EQ(squares(WHITE_PAWN), Squares{"e4"});
    EXPECT_EQ(squares(BLACK_PAWN), Squares{"d4"});
}

// The en-passant field names d6 but no Black pawn stands on d5: do finds no entry to remove
// yet lowers the count; taking back mirrors do, so the count comes back and an entry for d5
// is pushed, which the release frees.
TEST_F(TrackingTest, EnPassantVictimMissingFromItsList)
{
    start("4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1");
    play("e5d6");
    EXPECT_EQ(eval_state.black_pawns, -1);
    EXPECT_EQ(squares(BLACK_PAWN), Squares{});
    take_back();
    EXPECT_EQ(eval_state.black_pawns, 0);
    EXPECT_EQ(eval_state.material_diff_change, 0);
    EXPECT_EQ(squares(BLACK_PAWN), Squares{"d5"});
    EXPECT_EQ(squares(WHITE_PAWN), Squares{"e5"});
}

TEST_F(TrackingTest, HomeFlagOfAKnightThatReturns)
{
    start("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
    play("b1c3");
    EXPECT_EQ(white_home("b1"), 0U);
    play("e8d8");
    play("c3b1");
    EXPECT_EQ(white_home("b1"), 0U);
    play("d8e8");
    play("b1a3");
    EXPECT_EQ(white_home("b1"), 0U);
    take_back();
    EXPECT_EQ(white_home("b1"), 1U);
    take_back();
    take_back();
    EXPECT_EQ(white_home("b1"), 0U);
    take_back();
    take_back();
    EXPECT_EQ(white_home("b1"), 1U);
}

TEST_F(TrackingTest, OnlyAnEnemyLandingClearsAHomeFlag)
{
    start("r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1");
    play("a8a1");
    EXPECT_EQ(white_home("a1"), 0U);
    take_back();
    EXPECT_EQ(white_home("a1"), 1U);

    restart("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    play("h1h8");
    EXPECT_EQ(black_home("h8"), 0U);
    EXPECT_EQ(white_home("h1"), 0U);
    take_back();
    EXPECT_EQ(black_home("h8"), 1U);

    // A rook that leaves a1 and comes back leaves the flag down.
    restart("4k3/8/8/8/8/8/4K3/R7 w - - 0 1");
    play("a1b1");
    EXPECT_EQ(white_home("a1"), 0U);
    play("e8d8");
    play("b1a1");
    EXPECT_EQ(white_home("a1"), 0U);
}

// After castling the corner's flag is still up with the rook gone; a piece of the castling
// side landing there leaves it up, one of the other side takes it down.
TEST_F(TrackingTest, OwnPieceLandingOnTheCastledCornerKeepsItsFlag)
{
    start("4k3/8/8/8/8/6N1/8/4K2R w K - 0 1");
    play("e1g1");
    play("e8d8");
    play("g3h1");
    EXPECT_EQ(white_home("h1"), 1U);

    restart("4k2r/8/6n1/8/8/8/8/4K3 b k - 0 1");
    play("e8g8");
    play("e1d1");
    play("g6h8");
    EXPECT_EQ(black_home("h8"), 1U);
}

TEST_F(TrackingTest, PlainKingMoveChangesOnlyKingAndHomeSquare)
{
    start("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Snapshot before = snapshot();
    play("e1f1");
    Snapshot expected = before;
    expected.white_king = square_of("f1");
    expected.white_home[4] = 0;
    EXPECT_EQ(snapshot(), expected);
}

// A corner keeps its flag while its rook is away after castling; a later move onto the
// corner clears it, and taking that move back sets it from the (empty) square, so the root
// ends with the flag at 0 although the rook stands on it again.
TEST_F(TrackingTest, RookCornerFlagAfterCastling)
{
    start("4k3/1b6/8/8/8/8/8/4K2R w K - 0 1");
    play("e1g1");
    EXPECT_EQ(white_home("h1"), 1U);
    play("b7h1");
    EXPECT_EQ(white_home("h1"), 0U);
    take_back();
    take_back();
    EXPECT_EQ(squares(WHITE_ROOK), Squares{"h1"});
    EXPECT_EQ(white_king(), "e1");
    EXPECT_EQ(white_home("h1"), 0U);
}

}  // namespace
