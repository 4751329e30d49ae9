// The console edition's hooks: the file-major scan with the core's move set, its copy-make's
// en-passant words, its evaluation values, and perft through the edition.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/edition_variants.h"
#include "engine/edition.h"
#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/evaluate.h"
#include "engine/move_gen.h"
#include "engine/piece_maps.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"
#include "tests/support/perft.h"

namespace {

// The two generators scan in different orders, so lists are compared sorted. Duplicates stay in,
// so a move generated twice still shows as a difference.
std::vector<std::string> sorted(std::vector<std::string> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Square index of the from-square of each move in generation order.
std::vector<std::uint32_t> from_squares_in_generation_order(const MoveNode* list)
{
    std::vector<std::uint32_t> squares;
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        squares.push_back(square_index(move->from.file, move->from.rank));
    }
    // The list starts with the move generated last, so the walk collects the squares backwards and
    // they are turned round here.
    std::reverse(squares.begin(), squares.end());
    return squares;
}

TEST(ConsoleGeneration, SameMovesAsTheCoreScannedFileByFile)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        const Board board = board_from_fen(position.fen);
        for (const bool captures : {false, true}) {
            MoveList core = captures ? generate_captures(board) : generate_moves(board);
            MoveList console = captures ? console_generate_captures(board) : console_generate_moves(board);
            EXPECT_EQ(sorted(list_texts(console)), sorted(list_texts(core))) << position.name << " " << captures;
            const std::vector<std::uint32_t> from = from_squares_in_generation_order(console);
            // Several moves may leave one square, so equal neighbours are allowed. The index rises
            // along a file before it passes to the next, which makes ascending order the
            // file-by-file scan.
            EXPECT_TRUE(std::is_sorted(from.begin(), from.end())) << position.name;
            EXPECT_TRUE(links_consistent(console));
            free_move_list(&core);
            free_move_list(&console);
        }
    }
}

TEST(ConsoleGeneration, InitialPositionGeneratesTheAFileFirstSoItEndsTheList)
{
    MoveList list = console_generate_moves(board_from_fen(START_FEN));
    const std::vector<std::string> order = generation_order(list);
    // Sixteen pawn moves and four knight moves. The assertion also guards the range of six taken
    // from the front below.
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"a2a3", "a2a4", "b1c3", "b1a3", "b2b3", "b2b4"}));
    // The list reads in reverse of generation: a2a3, generated first, stands last, and h2h4,
    // generated last, stands first.
    EXPECT_EQ(list_texts(list).back(), "a2a3");
    EXPECT_EQ(list_texts(list).front(), "h2h4");
    free_move_list(&list);
}

TEST(ConsoleCopyMake, DoubleStepOpensEnPassantWithoutAPawnBesideOtherMovesKeepTheFile)
{
    const Board start = board_from_fen(START_FEN);
    const MoveNode e4 = move_on(start, "e2e4");
    Board* console = console_make_move_copy(start, e4);
    Board* core = make_move_copy(start, e4);
    // No black pawn stands on d4 or f4, yet the console's copy opens en passant on file 4, while
    // the core's copy leaves it closed.
    EXPECT_EQ(console->ep_possible, 1u);
    EXPECT_EQ(console->ep_file, 4u);
    EXPECT_EQ(core->ep_possible, 0u);
    EXPECT_EQ(core->ep_file, EP_NONE);

    // Apart from those two words the copies agree, and so do Black's moves from them.
    Board without_words = *console;
    // The two words are overwritten on a separate copy, so the comparison covers everything else
    // and the console's board keeps its own words for the generation below.
    without_words.ep_possible = core->ep_possible;
    without_words.ep_file = core->ep_file;
    EXPECT_TRUE(boards_equal(without_words, *core));
    MoveList from_console = console_generate_moves(*console);
    MoveList from_core = console_generate_moves(*core);
    EXPECT_EQ(sorted(list_texts(from_console)), sorted(list_texts(from_core)));
    free_move_list(&from_console);
    free_move_list(&from_core);

    // A quiet reply clears ep_possible but leaves ep_file at 4, so the file alone does not show
    // that a capture is open.
    Board* after_knight = console_make_move_copy(*console, move_on(*console, "g8f6"));
    EXPECT_EQ(after_knight->ep_possible, 0u);
    EXPECT_EQ(after_knight->ep_file, 4u);
    release_board(after_knight);
    release_board(console);
    release_board(core);
}

TEST(ConsoleCopyMake, EnPassantCaptureIsGeneratedAndTakesThePawn)
{
    // Black's d7d5 lands beside the white pawn on e5, which may then take on d6.
    const Board board = board_from_fen("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
    Board* after = console_make_move_copy(board, move_on(board, "d7d5"));
    MoveList moves = console_generate_moves(*after);
    const std::vector<std::string> texts = list_texts(moves);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "e5d6"), texts.end());
    Board* taken = console_make_move_copy(*after, move_on(*after, "e5d6"));
    // The captured pawn stands on d5 (file 3, rank 4), not on the target square d6, so it has to
    // be removed separately.
    EXPECT_EQ(taken->squares[square_index(3, 4)], EMPTY);
    EXPECT_EQ(taken->squares[square_index(3, 5)], WHITE_PAWN);
    release_board(taken);
    free_move_list(&moves);
    release_board(after);
}

TEST(ConsoleEvaluation, CentrePawnsOfTheOpening)
{
    struct Case {
        const char* fen;
        std::int32_t expected;
    };
    // White's pawns add and Black's subtract the same value on the mirrored square: d4 gives 25
    // and e5 gives -25. The last two positions hold mirrored pairs, which cancel to 0.
    const Case cases[] = {
        {"4k3/8/8/8/3P4/8/8/4K3 w - -", 25},  {"4k3/8/8/4p3/8/8/8/4K3 w - -", -25},
        {"4k3/8/8/2P5/8/8/8/4K3 w - -", 18},  {"4k3/8/8/8/5p2/8/8/4K3 w - -", -18},
        {"4k3/8/4P3/8/8/8/8/4K3 w - -", 10},  {"4k3/8/8/8/8/4p3/8/4K3 w - -", -10},
        {"4k3/8/3p4/8/8/3P4/8/4K3 w - -", 0}, {"4k3/8/2P2p2/8/8/2p2P2/8/4K3 w - -", 0},
    };
    for (const Case& c : cases) {
        // The accumulator is shared global state, so it is cleared before each case and again
        // after the loop, lest one result carry into the next.
        eval_state.eval_accumulator = 0;
        eval_centre_pawns(piece_maps(board_from_fen(c.fen)));
        EXPECT_EQ(eval_state.eval_accumulator, c.expected) << c.fen;
    }
    eval_state.eval_accumulator = 0;
}

TEST(ConsoleEvaluation, IsolatedPawnCostsTwenty)
{
    // The pawns on f2 and h2 have no neighbour on the e or g file, so both are isolated and the
    // total is -40.
    Board board = board_from_fen("4k3/8/8/8/8/8/5P1P/4K3 w - -");
    prepare_eval_state(board);
    const PieceMaps maps = piece_maps(board);
    // The per-file counts are made before the pawn term runs, and the accumulator is cleared just
    // before it, so the result is that term's alone.
    count_pawns_per_file(maps);
    eval_state.eval_accumulator = 0;
    eval_pawn_structure(pawn_terms(maps));
    EXPECT_EQ(eval_state.eval_accumulator, -2 * 20);
    release_eval_state();
    eval_state.eval_accumulator = 0;
    EXPECT_EQ(OPENING_EARLY_QUEEN_WEIGHT, 7);
}

TEST(ConsolePerft, LeafCountsThroughTheEditionMatchKnownFigures)
{
    for (const PerftPosition& position : PERFT_POSITIONS) {
        EXPECT_EQ(perft(board_from_fen(position.fen), position.depth), position.leaves)
            << position.name << " to depth " << position.depth;
    }
}

}  // namespace
