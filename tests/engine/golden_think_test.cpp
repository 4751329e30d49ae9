// Fixed-depth thinks of the real program against the answers it gave when they were recorded:
// every thinking line (depth, score, node count, line) and the move played must stay the same
// whatever is done to make the search faster. Only the time field of a thinking line may differ;
// it is written as "*".

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/protocol/kestrova_session.h"
#include "tests/support/post_line.h"

namespace {

// One recorded session: what is sent to the program and what must come back. The views point at
// string literals, which live as long as the program, so copying an entry into the test parameters
// is harmless.
struct GoldenThink {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string_view name;
    // The whole input, one command per line, each ended by a newline. Most entries set a depth and
    // a board and then say "go"; the last one plays three moves instead and expects a think after
    // each.
    std::string_view commands;
    // Compared as exact text after the time is hidden, so the blank behind the last move of a line
    // belongs to the record. Node counts are part of it too: a change in move order can fail here
    // even when the move played stays the same.
    std::vector<std::string_view> expected;  // every line behind the greeting
};

// Recorded from the program itself; openings, sharp middlegames, endgames, a mate and a
// stalemate at depths 4 to 6, and three thinks of one game (killers carried between moves).
const GoldenThink GOLDEN_THINKS[] = {
    {"opening_start",
     "sd 6\nsetboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\npost\ngo\n",
     {
         "0 0 * 1",
         "4 -51 * 769 h2h4 e7e5 e2e4 c7c5 ",
         "4 -38 * 1470 f2f4 d7d5 d2d4 g8f6 ",
         "4 0 * 2074 e2e4 e7e5 c2c4 c7c5 ",
         "4 0 * 2676 e2e4 e7e5 c2c4 c7c5 ",
         "6 0 * 30266 e2e4 e7e5 f1c4 b8c6 g1f3 g8e7 ",
         "6 0 * 65984 e2e4 e7e5 f1c4 b8c6 g1f3 g8e7 ",
         "move e2e4",
     }},
    {"opening_open_game",
     "sd 5\nsetboard rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2\npost\ngo\n",
     {
         "0 0 * 1",
         "2 -24 * 31 h2h4 c7c5 ",
         "2 -15 * 67 d2d4 e5d4 ",
         "2 0 * 98 c2c4 c7c5 ",
         "2 0 * 129 c2c4 c7c5 ",
         "5 27 * 5587 c2c4 f8b4 b1c3 b4c3 b2c3 ",
         "5 48 * 30589 g1f3 b8c6 d2d4 c6d4 f3e5 ",
         "5 48 * 47015 g1f3 b8c6 d2d4 c6d4 f3e5 ",
         "move g1f3",
     }},
    {"opening_spanish",
     "sd 5\nsetboard r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3\npost\ngo\n",
     {
         "0 -26 * 1",
         "2 -61 * 34 g8e7 e1g1 ",
         "2 -26 * 67 g8f6 b1c3 ",
         "2 -26 * 102 g8f6 b1c3 ",
         "5 -26 * 2802 g8f6 b1c3 f8d6 b5c6 b7c6 ",
         "5 -26 * 30981 g8f6 b1c3 f8d6 b5c6 b7c6 ",
         "move g8f6",
     }},
    {"opening_sicilian",
     "sd 5\nsetboard rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq - 2 5\npost\ngo\n",
     {
         "0 -97 * 1",
         "2 -273 * 45 f6e4 c3e4 ",
         "2 -170 * 89 h8g8 f1b5 ",
         "2 -169 * 134 d8a5 f1b5 ",
         "2 -90 * 180 c8g4 f1b5 ",
         "2 -85 * 229 b8c6 f1b5 ",
         "2 -81 * 279 e7e5 f1b5 ",
         "2 -81 * 298 e7e5 f1b5 ",
         "5 -59 * 3051 e7e5 f1b5 c8d7 b5d7 b8d7 ",
         "5 -59 * 39398 e7e5 f1b5 c8d7 b5d7 b8d7 ",
         "move e7e5",
     }},
    {"middlegame_queens_gambit",
     "sd 4\nsetboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P3BPPP/R1BQ1RK1 w - - 0 9\npost\ngo\n",
     {
         "0 -17 * 1",
         "2 -13 * 38 c4d5 e6d5 ",
         "2 -13 * 123 c4d5 e6d5 ",
         "4 -13 * 1557 c4d5 e6d5 a1b1 b7b6 ",
         "4 -10 * 3419 f3e5 c6e5 d4e5 f6e4 ",
         "4 -7 * 6855 e2d3 f6g4 c1b2 b7b6 ",
         "4 -3 * 11543 d1c2 d8c7 c4d5 e6d5 ",
         "4 5 * 14809 a1b1 d8c7 c4d5 e6d5 ",
         "4 5 * 14809 a1b1 d8c7 c4d5 e6d5 ",
         "move a1b1",
     }},
    {"middlegame_sicilian",
     "sd 4\nsetboard r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPPQ1PPP/R3KB1R w KQkq - 0 8\npost\ngo\n",
     {
         "0 15 * 1",
         "2 24 * 31 d4c6 b7c6 ",
         "2 32 * 103 f1b5 c8d7 ",
         "2 32 * 114 f1b5 c8d7 ",
         "4 79 * 1093 f1b5 c8d7 e1g1 e8g8 ",
         "4 79 * 3345 f1b5 c8d7 e1g1 e8g8 ",
         "move f1b5",
     }},
    {"middlegame_tactical",
     "sd 4\nsetboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\npost\ngo\n",
     {
         "0 139 * 1",
         "2 154 * 39 e2a6 h3g2 ",
         "2 154 * 86 e2a6 h3g2 ",
         "4 72 * 2978 e2a6 h3g2 f3g2 b4c3 ",
         "4 72 * 5135 e2a6 h3g2 f3g2 b4c3 ",
         "move e2a6",
     }},
    {"middlegame_exposed_king",
     "sd 5\nsetboard r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1\npost\ngo\n",
     {
         "0 -146 * 1",
         "2 -775 * 38 f6f1 h1f1 ",
         "2 -251 * 79 h8g8 d4e3 ",
         "2 -172 * 120 f8b4 d4e3 ",
         "2 -156 * 211 f6f3 f1b5 ",
         "2 -156 * 227 f6f3 f1b5 ",
         "5 -175 * 4877 f6f3 d1f3 e5f3 d4e3 f3e5 ",
         "5 -152 * 20444 f8b4 c3d5 f6d6 d4e3 e8g8 ",
         "5 -77 * 23530 f6f3 ",
         "5 723 * 33194 f6f3 ",
         "5 20148 * 40469 f8c5 d4c5 f6b6 c5d5 b6d6 ",
         "5 20148 * 90035 f8c5 d4c5 f6b6 c5d5 b6d6 ",
         " thinking about winning!! ..",
         "move f8c5",
     }},
    {"middlegame_isolated_pawn",
     "sd 6\nsetboard 2r3k1/pp3ppp/3q4/3p4/3Pn3/P3PN2/1P1Q1PPP/2R3K1 b - - 0 1\npost\ngo\n",
     {
         "0 476 * 1",
         "4 -438 * 436 e4d2 c1c8 d6f8 c8f8 ",
         "4 -54 * 1062 c8c1 d2c1 d6c6 c1c6 ",
         "4 -10 * 2974 c8c4 c1c4 d5c4 d2e2 ",
         "4 -10 * 4556 c8c4 c1c4 d5c4 d2e2 ",
         "6 -64 * 20493 c8c4 c1c4 d5c4 d2a5 d6b6 a5f5 ",
         "6 -44 * 64240 c8c6 c1c6 d6c6 d2b4 c6c1 f3e1 ",
         "6 -35 * 78125 c8c7 c1c7 d6c7 d2b4 c7c1 f3e1 ",
         "6 -35 * 101032 c8c7 c1c7 d6c7 d2b4 c7c1 f3e1 ",
         "move c8c7",
     }},
    {"middlegame_pinned_knights",
     "sd 4\nsetboard r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 8\npost\ngo\n",
     {
         "0 0 * 1",
         "2 -84 * 40 g5f6 d8f6 ",
         "2 -52 * 108 c4b5 d8e7 ",
         "2 -25 * 153 c4d5 d8e7 ",
         "2 -5 * 214 c3d5 a7a5 ",
         "2 1 * 256 h2h3 g4f3 ",
         "2 1 * 305 h2h3 g4f3 ",
         "4 47 * 2281 h2h3 g4d7 d1e2 d8e7 ",
         "4 47 * 7564 h2h3 g4d7 d1e2 d8e7 ",
         "move h2h3",
     }},
    {"mate_on_back_rank",
     "sd 6\nsetboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\npost\ngo\n",
     {
         "0 641 * 1",
         "4 630 * 170 h2h4 g8f8 d1e1 h7h5 ",
         "4 634 * 394 g1f1 g8f8 d1e1 h7h5 ",
         "4 1630 * 591 d1d7 ",
         "4 11530 * 705 d1e1 ",
         "4 31999 * 752 d1d8 ",
         "4 31999 * 1132 d1d8 ",
         "6 31999 * 1133 d1d8 ",
         "6 31999 * 14437 d1d8 ",
         " thinking about winning!! ..",
         "move d1d8",
         "1-0 {Kestrova mates}",
         "good things come to",
         "he who waits !!! ",
     }},
    {"endgame_rook",
     "sd 6\nsetboard 8/5pk1/6p1/3R4/5P2/r5PK/8/8 b - - 0 1\npost\ngo\n",
     {
         "0 -7 * 1",
         "4 -632 * 185 a3g3 h3g3 f7f5 d5d7 ",
         "4 -36 * 1314 g7f8 d5d7 a3a2 h3g4 ",
         "4 -15 * 1817 g7f6 h3g4 f6e6 d5c5 ",
         "4 -11 * 2708 a3a1 g3g4 a1h1 h3g3 ",
         "4 3 * 3139 a3a2 g3g4 g7f6 d5d7 ",
         "4 3 * 3661 a3a2 g3g4 g7f6 d5d7 ",
         "6 0 * 11714 a3a2 g3g4 g7f6 d5e5 a2d2 g4g5 ",
         "6 0 * 36429 a3a2 g3g4 g7f6 d5e5 a2d2 g4g5 ",
         "move a3a2",
     }},
    {"endgame_rook_pawns",
     "sd 6\nsetboard 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\npost\ngo\n",
     {
         "0 90 * 1",
         "4 122 * 262 b4f4 h4g3 f4f7 c7c5 ",
         "4 122 * 1069 b4f4 h4g3 f4f7 c7c5 ",
         "6 42 * 1992 b4f4 ",
         "6 20 * 14349 b4f4 h4g3 f4f3 g3g2 f3f7 c7c5 ",
         "6 20 * 22429 b4f4 h4g3 f4f3 g3g2 f3f7 c7c5 ",
         "move b4f4",
     }},
    {"endgame_king_pawn",
     "sd 6\nsetboard 8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1\npost\ngo\n",
     {
         "0 0 * 1",
         "4 -6 * 79 e3d3 e6d7 d3e3 d7d6 ",
         "4 0 * 158 e3d2 e6d7 d2e3 d7d6 ",
         "4 0 * 277 e3d2 e6d7 d2e3 d7d6 ",
         "6 -6 * 1803 e3d2 e6f5 d2e3 f5g4 e3d3 g4f5 ",
         "6 0 * 3275 e3e2 e6d7 e2d2 d7c7 d2e3 c7d6 ",
         "6 0 * 3592 e3e2 e6d7 e2d2 d7c7 d2e3 c7d6 ",
         "move e3e2",
     }},
    {"endgame_queen_mate",
     "sd 6\nsetboard 8/8/8/4k3/8/8/8/3QK3 w - - 0 1\npost\ngo\n",
     {
         "0 1142 * 1",
         "4 1144 * 392 e1d2 e5d4 d1h5 d4e4 ",
         "4 1153 * 606 e1f1 e5e4 d1d6 e4f5 ",
         "4 1155 * 744 e1f2 e5e4 d1d6 e4f5 ",
         "4 1155 * 1634 e1f2 e5e4 d1d6 e4f5 ",
         "6 1162 * 6507 e1f2 e5f5 d1e2 f5f4 e2e6 f4g5 ",
         "6 1162 * 37953 e1f2 e5f5 d1e2 f5f4 e2e6 f4g5 ",
         " thinking about winning!! ..",
         "move e1f2",
     }},
    {"endgame_promotion_race",
     "sd 6\nsetboard 8/P7/8/8/8/8/6pk/K7 w - - 0 1\npost\ngo\n",
     {
         "0 -11 * 1",
         "4 -43 * 119 a7a8Q g2g1q a1b2 g1d4 ",
         "4 -43 * 186 a7a8Q g2g1q a1b2 g1d4 ",
         "6 -50 * 2391 a7a8Q g2g1q a1a2 g1d4 a8f3 h2g1 ",
         "6 -50 * 3997 a7a8Q g2g1q a1a2 g1d4 a8f3 h2g1 ",
         "move a7a8Q",
     }},
    {"endgame_en_passant",
     "sd 6\nsetboard 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2\npost\ngo\n",
     {
         "0 476 * 1",
         "4 -26 * 57 e5d6 e8d7 e1d2 d7d6 ",
         "4 20 * 166 e1d2 e8d7 d2e3 d7e6 ",
         "4 20 * 278 e1d2 e8d7 d2e3 d7e6 ",
         "6 20 * 1515 e1d2 e8d7 d2e3 d7e7 e3d3 e7e6 ",
         "6 20 * 3722 e1d2 e8d7 d2e3 d7e7 e3d3 e7e6 ",
         "move e1d2",
     }},
    {"stalemated",
     "sd 4\nsetboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\npost\ngo\n",
     {
         "1/2-1/2 {stalemate}",
         "game is a draw",
     }},
    {"game_after_three_moves",
     "sd 4\npost\nnew\ne2e4\nd2d4\ng1f3\n",
     {
         "0 -66 * 1",
         "2 -66 * 32 g8f6 b1c3 ",
         "2 -63 * 73 e7e5 c2c4 ",
         "2 -63 * 83 e7e5 c2c4 ",
         "4 -37 * 1468 e7e5 b1c3 c7c5 g1f3 ",
         "4 -37 * 2301 e7e5 b1c3 c7c5 g1f3 ",
         "move e7e5",
         "0 -63 * 1",
         "2 9 * 40 e5d4 d1d4 ",
         "2 9 * 71 e5d4 d1d4 ",
         "4 -15 * 1759 e5d4 d1d4 c7c5 d4a4 ",
         "4 -15 * 3019 e5d4 d1d4 c7c5 d4a4 ",
         "move e5d4",
         "0 55 * 1",
         "2 55 * 39 c7c5 c2c4 ",
         "2 55 * 102 c7c5 c2c4 ",
         "4 3 * 2590 c7c5 f1d3 b8c6 e1g1 ",
         "4 10 * 5089 b8c6 f3d4 c6d4 d1d4 ",
         "4 10 * 5852 b8c6 f3d4 c6d4 d1d4 ",
         "move b8c6",
     }},
};

// Names a case in test listings by its name alone.
void PrintTo(const GoldenThink& golden, std::ostream* out) { *out << golden.name; }

// A thinking line with its time field (the third) replaced by "*"; any other line as it is.
std::string without_time(std::string_view line)
{
    // Once a search for a blank fails, the later ones must be skipped. Adding 1 to npos wraps to
    // 0, and the search would begin again at the front of the line and find a blank already used.
    constexpr std::size_t none = std::string_view::npos;
    const std::size_t b1 = line.find(' ');
    const std::size_t b2 = b1 == none ? none : line.find(' ', b1 + 1);
    const std::size_t b3 = b2 == none ? none : line.find(' ', b2 + 1);
    // With fewer than three blanks there cannot be four fields, so lines such as "move a1b1" go
    // back untouched.
    if (b3 == none) {
        return std::string(line);
    }
    // The node count may be the last field, as in "0 -17 0 1": the blanks are at 1, 5 and 7, no
    // fourth is found, and the count is everything from position 8 on.
    const std::size_t b4 = line.find(' ', b3 + 1);
    const std::string_view nodes = line.substr(b3 + 1, b4 == none ? none : b4 - b3 - 1);
    // All four leading fields must be integers before anything is hidden. Text with enough blanks
    // still gets past the check above: "good things come to" has three of them, but "good" is not
    // a number, so the line stays whole.
    if (!is_integer(line.substr(0, b1)) || !is_integer(line.substr(b1 + 1, b2 - b1 - 1)) ||
        !is_integer(line.substr(b2 + 1, b3 - b2 - 1)) || !is_integer(nodes)) {
        return std::string(line);
    }
    // Both blanks around the time are kept and only the digits between them give way. In "4 5 45
    // 14809 a1b1 d8c7 " the first part ends with the blank at 3 and the rest starts with the one
    // at 6, giving "4 5 * 14809 a1b1 d8c7 ".
    return std::string(line.substr(0, b2 + 1)) + "*" + std::string(line.substr(b3));
}

// Splits at newlines and hides the time in each line. A blank line in the middle stays as an empty
// entry, so it counts in the comparison, while the newline at the very end adds no entry. Empty
// text gives an empty list.
std::vector<std::string> lines_without_time(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is still taken, up to the end of the text; start then lies
        // beyond the size and the loop ends.
        if (end == std::string::npos) {
            end = text.size();
        }
        // The view into the text is only borrowed for the call; without_time returns a string of
        // its own, so the list does not depend on the text afterwards.
        lines.push_back(without_time(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// The fixture holds nothing itself; it only ties each table entry to a test of its own, so one
// changed think is reported by name and the others still run.
class GoldenThinkTest : public ::testing::TestWithParam<GoldenThink> {};

// Runs one recorded session and compares the replies in full. The checks go from coarse to fine,
// so a program that failed to end properly is reported as such and not as a long list of differing
// lines.
TEST_P(GoldenThinkTest, ThinksAsRecorded)
{
    const GoldenThink& golden = GetParam();
    const SessionRecord session = run_kestrova(golden.commands);
    // Stops here on a bad end and prints both output streams, since replies cut short would say
    // little about the search.
    ASSERT_TRUE(session.ended_with_status_zero()) << session.output << session.errors;
    const std::string replies = session.replies();
    // Has to stop the test, not just record a failure, because back() on an empty string is
    // undefined.
    ASSERT_FALSE(replies.empty());
    // Checked separately because lines_without_time gives the same list whether or not the last
    // line is ended by a newline.
    EXPECT_EQ(replies.back(), '\n') << replies;
    // The recorded views are turned into strings so that both lists have the same type and can be
    // compared as a whole. A missing, extra or moved line then fails just as a changed one does.
    const std::vector<std::string> expected(golden.expected.begin(), golden.expected.end());
    EXPECT_EQ(lines_without_time(replies), expected) << replies;
}

// Makes one test per table entry, named for example
// Positions/GoldenThinkTest.ThinksAsRecorded/opening_start, so a single position can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Positions, GoldenThinkTest, ::testing::ValuesIn(GOLDEN_THINKS),
                         [](const ::testing::TestParamInfo<GoldenThink>& param_info) {
                             return std::string(param_info.param.name);
                         });

// Tests the hiding itself, since hiding too much would let real differences in the recorded thinks
// pass unseen. The lines cover a time in the middle, a line that ends with the node count, and two
// replies that are not thinking lines.
TEST(GoldenThinkLines, OnlyTheTimeFieldIsHidden)
{
    EXPECT_EQ(without_time("4 5 45 14809 a1b1 d8c7 "), "4 5 * 14809 a1b1 d8c7 ");
    EXPECT_EQ(without_time("0 -17 0 1"), "0 -17 * 1");
    EXPECT_EQ(without_time("move a1b1"), "move a1b1");
    EXPECT_EQ(without_time("1/2-1/2 {stalemate}"), "1/2-1/2 {stalemate}");
}

}  // namespace
