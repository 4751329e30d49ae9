// Positions set up by "setboard": the fields, what is cleared or refused, and hostile lines.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/legality.h"
#include "engine/move_gen.h"
#include "engine/think.h"
#include "tests/protocol/kestrova_session.h"
#include "tests/protocol/protocol_fixture.h"

namespace {

// Sends "setboard" lines to the command handler and checks the position that results. An accepted
// line prints nothing; a refused one prints this text and puts the start position in place. The
// first tests take the fields one at a time, through tables of input and expected value. The later
// ones send damaged or random lines, where no exact result is expected: expect_playable_position
// checks the rules the engine depends on, and exercise_position then generates moves and searches.
// Two sessions repeat the refusal and the hostile lines through the real program.
const std::string REFUSAL = "Error (illegal position): setboard\n";

class SetboardTest : public ProtocolTest {
protected:
    // Sends a "setboard" line and returns what it printed.
    static std::string setboard(const std::string& fields) { return send_and_capture("setboard " + fields); }
};

TEST_F(SetboardTest, ReadsSideCastlingEnPassantAndHalfMoves)
{
    ASSERT_EQ(setboard("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - e3 37 1"), "");
    const Board& board = game_state.game_board;
    EXPECT_EQ(board.side_to_move, SIDE_BLACK);
    EXPECT_EQ(board.castle_white_kingside + board.castle_white_queenside + board.castle_black_kingside +
                  board.castle_black_queenside,
              0u);
    EXPECT_EQ(board.ep_possible, 1u);
    // Files count from 0 for a, so e is 4. The square is kept although no black pawn could capture
    // there.
    EXPECT_EQ(board.ep_file, 4u);
    EXPECT_EQ(game_state.fifty_move_counter, 37u);
    // The FEN has 0 half-moves against the 37 sent, yet the boards are equal: that number is kept
    // in game_state and not in the board.
    EXPECT_TRUE(same_board(board, board_from_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - e3 0 1")));
    EXPECT_TRUE(same_board(game_state.snapshot_board, board));
    // The fixture starts with the engine playing Black, so this value was written by the command.
    EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_NONE);
    EXPECT_EQ(game_state.history.history_head, nullptr);
}

TEST_F(SetboardTest, QuotesAroundThePositionAreDropped)
{
    const Board expected = board_from_fen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
    // Quotes are dropped wherever they occur: the last text has them in the middle of the fields
    // and still gives the same board and count.
    for (const char* fields : {"\"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 3 1\"", "'r3k2r/8/8/8/8/8/8/R3K2R b Kq - 3 1'",
                               "`r3k2r/8/8/8/8/8/8/R3K2R b Kq - 3 1'", "r3k2r/8/8/8/8/8/8/R3K2R\" b\" Kq - \"3 1"}) {
        SCOPED_TRACE(fields);
        ASSERT_EQ(setboard(fields), "");
        EXPECT_TRUE(same_board(game_state.game_board, expected));
        EXPECT_EQ(game_state.fifty_move_counter, 3u);
    }
}

TEST_F(SetboardTest, MissingFieldsGetDefinedValues)
{
    ASSERT_EQ(setboard("r3k2r/8/8/8/8/8/8/R3K2R"), "");
    // White is to move and there are no castling rights, even though kings and rooks stand at
    // home: rights have to be asked for.
    EXPECT_TRUE(same_board(game_state.game_board, board_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1")));
    EXPECT_EQ(game_state.fifty_move_counter, 0u);

    ASSERT_EQ(setboard("r3k2r/8/8/8/8/8/8/R3K2R b KQkq"), "");
    EXPECT_TRUE(same_board(game_state.game_board, board_from_fen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1")));
}

struct CountCase {
    const char* number;
    std::uint32_t counter;
};

TEST_F(SetboardTest, HalfMoveNumberThatIsNegativeOrMalformedBecomesZero)
{
    // Leading digits count, so "7x" gives 7. A number too large for 32 bits stops at INT32_MAX,
    // and a negative one becomes 0 whatever its size.
    const CountCase cases[] = {{"37", 37}, {"+12", 12}, {"-5", 0}, {"x", 0}, {"7x", 7},
                               {"99999999999", INT32_MAX}, {"-99999999999", 0}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.number);
        // A leftover value other than any expected one, so a zero below must have been written by
        // this line's handling.
        game_state.fifty_move_counter = 55;
        ASSERT_EQ(setboard(std::string("4k3/8/8/8/8/8/8/4K3 w - - ") + c.number + " 1"), "");
        EXPECT_EQ(game_state.fifty_move_counter, c.counter);
    }
}

// The expected flags follow the order of the letters in a FEN, and the test reads them by that
// index.
struct CastlingCase {
    const char* fen;
    std::uint32_t rights[4];  // K Q k q
};

// Every line asks for all four rights; only those with king and rook at home stay.
const CastlingCase CASTLING_CASES[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", {1, 1, 1, 1}},
    {"r3k3/8/8/8/8/8/8/R3K3 w KQkq", {0, 1, 0, 1}},
    {"4k2r/8/8/8/8/8/8/4K2R w KQkq", {1, 0, 1, 0}},
    {"r2k3r/8/8/8/8/8/8/R2K3R w KQkq", {0, 0, 0, 0}},  // kings off e1 and e8
    {"r3k2r/8/8/8/8/8/8/R3K2B w KQkq", {0, 1, 1, 1}},  // a bishop in the corner
    {"Rn2k1nR/8/8/8/8/8/8/rN2K1Nr w KQkq", {0, 0, 0, 0}},  // rooks of the other colour
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kq", {1, 0, 0, 1}},
    {"r3k2r/8/8/8/8/8/8/R3K2R w -KQkq", {0, 0, 0, 0}},
};

// A castling field that opens with a dash grants nothing, even when letters follow it.
TEST_F(SetboardTest, CastlingRightsWithoutKingAndRookAtHomeAreCleared)
{
    for (const CastlingCase& c : CASTLING_CASES) {
        SCOPED_TRACE(c.fen);
        ASSERT_EQ(setboard(c.fen), "");
        const Board& board = game_state.game_board;
        EXPECT_EQ(board.castle_white_kingside, c.rights[0]);
        EXPECT_EQ(board.castle_white_queenside, c.rights[1]);
        EXPECT_EQ(board.castle_black_kingside, c.rights[2]);
        EXPECT_EQ(board.castle_black_queenside, c.rights[3]);
    }
}

// The file alone is enough as expectation, since ep_possible must be 0 exactly when the file is
// EP_NONE.
struct EnPassantCase {
    const char* fen;
    std::uint32_t ep_file;  // EP_NONE when the field must be cleared
};

// For White to move and d6, the board must show a black pawn on d5 with d6 and d7 empty. An enemy
// pawn able to capture is not required: in the h3 row Black has no pawn at all.
const EnPassantCase EN_PASSANT_CASES[] = {
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 3},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", 3},
    {"4k3/8/8/8/7P/8/8/4K3 b - h3", 7},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3", EP_NONE},   // rank of the wrong side
    {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", EP_NONE},   // Black to move cannot take on d6
    {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", EP_NONE}, // the square passed over is occupied
    {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6", EP_NONE}, // the pawn cannot have come from d7
    {"4k3/8/8/3nP3/8/8/8/4K3 w - d6", EP_NONE},   // no pawn in front
    {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", EP_NONE},   // an own pawn in front
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d", EP_NONE},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - z6", EP_NONE},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - A6", EP_NONE},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6d6", 3},       // cut to its room of two characters
    {"4k3/8/8/3pP3/8/8/8/4K3 w - -d6", EP_NONE},
};

TEST_F(SetboardTest, EnPassantSquareIsKeptOnlyWhenTheBoardAgrees)
{
    for (const EnPassantCase& c : EN_PASSANT_CASES) {
        SCOPED_TRACE(c.fen);
        ASSERT_EQ(setboard(c.fen), "");
        // The flag and the file are stored separately and have to agree, so both are checked.
        EXPECT_EQ(game_state.game_board.ep_possible, c.ep_file == EP_NONE ? 0u : 1u);
        EXPECT_EQ(game_state.game_board.ep_file, c.ep_file);
    }
}

TEST_F(SetboardTest, PositionsTheEngineCannotPlayAreRefusedForTheStartPosition)
{
    // Each side needs exactly one king, and the side that is not to move must not be in check,
    // since its king could then simply be captured.
    const char* refused[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/8 w - - 0 1",
        "8/8/8/8/8/8/8/4K3 b - - 0 1",
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
        "3kk3/8/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",  // Black, not to move, is in check
        "4k3/8/8/8/8/8/8/r3K3 b - - 0 1",   // White, not to move, is in check
        "4k3/8/8/8/8/8/8/3Kk3 w - - 0 1",   // kings side by side
        "",
    };
    for (const char* fields : refused) {
        SCOPED_TRACE(fields);
        // Playing e2e4 first gives the refusal something to undo: a changed board and a record
        // that is not empty. It is legal in each round because the refusal before it restored the
        // start position.
        ASSERT_EQ(send("force"), CommandOutcome::KEEP_READING);
        ASSERT_EQ(send("e2e4"), CommandOutcome::RESUME_MAIN_LOOP);
        // "force" and the fixture leave other values here; White makes sure that the later
        // ENGINE_SIDE_NONE comes from the refusal itself.
        game_state.engine_side = ENGINE_SIDE_WHITE;
        EXPECT_EQ(setboard(fields), REFUSAL);
        EXPECT_TRUE(same_board(game_state.game_board, board_from_fen(START_FEN)));
        EXPECT_TRUE(same_board(game_state.snapshot_board, game_state.game_board));
        EXPECT_EQ(game_state.history.history_head, nullptr);
        EXPECT_EQ(game_state.fifty_move_counter, 0u);
        EXPECT_EQ(game_state.engine_side, ENGINE_SIDE_NONE);
    }
    // The side to move may be in check: that is a position to play.
    EXPECT_EQ(setboard("4k3/4R3/8/8/8/8/8/4K3 b - - 0 1"), "");
}

// Checks what the engine relies on in a position that was accepted or put in place.
void expect_playable_position()
{
    const Board& board = game_state.game_board;
    int white_kings = 0;
    int black_kings = 0;
    for (PieceCode code : board.squares) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // statement.
        ASSERT_LE(code, BLACK_PAWN);
        // The comparison adds 1 or 0, so the loop counts the kings of each colour.
        white_kings += code == WHITE_KING;
        black_kings += code == BLACK_KING;
    }
    EXPECT_EQ(white_kings, 1);
    EXPECT_EQ(black_kings, 1);
    EXPECT_LE(board.side_to_move, SIDE_WHITE);
    auto at = [&](std::uint32_t file, std::uint32_t rank) { return board.squares[square_index(file, rank)]; };
    bool white_king_home = at(4, 0) == WHITE_KING;
    bool black_king_home = at(4, 7) == BLACK_KING;
    // Written as "no right, or king and rook at home": a missing right is fine on any board, a
    // granted one needs both pieces in place.
    EXPECT_TRUE(!board.castle_white_kingside || (white_king_home && at(7, 0) == WHITE_ROOK));
    EXPECT_TRUE(!board.castle_white_queenside || (white_king_home && at(0, 0) == WHITE_ROOK));
    EXPECT_TRUE(!board.castle_black_kingside || (black_king_home && at(7, 7) == BLACK_ROOK));
    EXPECT_TRUE(!board.castle_black_queenside || (black_king_home && at(0, 7) == BLACK_ROOK));
    EXPECT_LE(board.castle_white_kingside + board.castle_white_queenside + board.castle_black_kingside +
                  board.castle_black_queenside,
              4u);
    if (board.ep_possible == 0) {
        EXPECT_EQ(board.ep_file, EP_NONE);
    } else {
        ASSERT_EQ(board.ep_possible, 1u);
        // Checked with ASSERT because the file is used to index the board just below.
        ASSERT_LT(board.ep_file, 8u);
        bool white = board.side_to_move == SIDE_WHITE;
        // Ranks count from 0. With White to move and file 3, the pawn to be captured is on d5
        // (rank 4) and the square it passed is d6 (rank 5); with Black to move they are d4 (rank
        // 3) and d3 (rank 2).
        EXPECT_EQ(at(board.ep_file, white ? 4 : 3), white ? BLACK_PAWN : WHITE_PAWN);
        EXPECT_EQ(at(board.ep_file, white ? 5 : 2), EMPTY);
    }
    // The check test looks at the side to move, so a copy with the side flipped asks it about the
    // side that has just moved. The game board itself stays as it was.
    Board turned = board;
    turned.side_to_move ^= 1u;
    EXPECT_EQ(side_to_move_in_check(turned), 0);
    EXPECT_TRUE(same_board(game_state.snapshot_board, board));
}

// Plays on the position as the engine would: its legal moves, and a shallow think.
void exercise_position()
{
    // The caller owns the list: it is generated, reduced to the legal moves in place, and then has
    // to be freed.
    MoveList moves = generate_moves(game_state.game_board);
    remove_illegal_moves(game_state.game_board, &moves);
    free_move_list(&moves);
    // Two plies keep the search short enough to run on many positions. Its output is captured and
    // dropped so that it does not mix with the test's own.
    search_state.fixed_depth = 2;
    ::testing::internal::CaptureStdout();
    think(game_state.game_board);
    ::testing::internal::GetCapturedStdout();
}

// Used by both the unit test and the session test. No expectation is attached to an entry, as some
// are acceptable positions and others are refused. An entry must not contain a line end, because
// the session test adds one to each and counts on it being a single command.
const char* const HOSTILE_FIELDS[] = {
    "",
    " ",
    "''''''''\"\"\"\"````",
    "4k3/8/8/8/8/8/8/4K3KQRBNPkqrbnp w",
    "4k3/8/8/8/8/8/8/4K3/8/8/8/8/r7/RRRR w",
    "4k3////////////////////4K3 w",
    "/4k3/8/8/8/8/8/8/4K3/ b",
    "4k3/8/8/8/8/8/8/4K3// w",
    "99999999999/4k3/4K3 w",
    "0000k0009/8/8/8/8/8/8/4K3 w",
    "4k3/8/8/8/8/8/8/4K3 w KQkqKQkqKQkq e3e3e3 -2147483649 99999999999999",
    "4k3/8/8/8/8/8/8/4K3 wwwwwwwwwwwwwww",
    "4k3/8/8/8/8/8/8/4K3 \xff b",
    "4k3/8/\x80/8/8/8/8/4K3 b",
    "4k3/8/8/8/8/8/8/4K3 w - \x7f\x7f",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    "k7/8/8/8/8/8/8/7K w KQkq - 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - a6 0 1",
    "4k3/8/8/8/8/8/8/4K3 b - h3 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - i6 0 1",
    "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/k6K w - - 0 1",
    "pppppppp/PPPPPPPP/8/8/8/8/pppppppp/K6k b - - 0 1",
    "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/qqqqqqqq/qqqqqqqq/K6k b - - 0 1",
    "nnnnnnnn/nnnnnnnn/8/8/8/8/NNNNNNNN/K6k w - - 0 1",
    "k7/8/8/8/8/8/8/K7 b - - 0",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - - 100 1",
    "4k3/8/8/8/8/8/8/4K3\tb\t-\t-\t5\t9",
    "r3k2r/8/8/8/8/8/8/R3K2R w - -3",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra words after the fen",
};

TEST_F(SetboardTest, HostileLinesLeaveAPlayablePosition)
{
    std::vector<std::string> lines;
    for (const char* fields : HOSTILE_FIELDS) {
        lines.push_back(std::string("setboard ") + fields);
    }
    // "setboard " has 9 characters, so this line is 255 long, the size of one piece as the program
    // reads it. The next one is longer, and send cuts it to the size of the input buffer.
    lines.push_back("setboard " + std::string(246, '7'));
    lines.push_back("setboard 4k3/8/8/8/8/8/8/4K3 " + std::string(300, 'K'));
    lines.push_back("setboard " + std::string(120, '/') + "k" + std::string(100, '/') + "K");
    lines.push_back(" setboard 4k3/8/8/8/8/8/8/4K3 w");  // not read: refused
    lines.push_back("setboard\"4k3/8/8/8/8/8/8/4K3\" w");  // not the word "setboard"
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string printed = send_and_capture(line);
        // Silence means either an accepted position or a line that was not taken as the command at
        // all. The checks below hold in both cases, since the board left from the line before was
        // playable too.
        EXPECT_TRUE(printed.empty() || printed == REFUSAL) << printed;
        expect_playable_position();
        // Comes after the checks, because move generation and search rely on what they establish,
        // such as a king on each side.
        exercise_position();
    }
}

TEST_F(SetboardTest, RandomLinesLeaveAPlayablePosition)
{
    constexpr std::string_view ALPHABET = "kqrbnpKQRBNP0123456789/- wWbB\"'`xe3\t";
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other values with a different one.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> letter(0, ALPHABET.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 120);
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    for (int i = 0; i < 2000; ++i) {
        std::string fields;
        // Even rounds send free text of up to 120 characters, which rarely forms a position; odd
        // rounds start from a sound one so that more lines get past the first field.
        if (i % 2 == 0) {
            for (std::size_t n = length(random); n > 0; --n) {
                fields.push_back(ALPHABET[letter(random)]);
            }
        } else {
            // A sound position with a few characters changed.
            fields = start;
            // This branch sees odd i, so i % 4 is 1 or 3 and there are 2 or 4 changes. They may
            // hit the same place twice or write the character already there.
            for (int changes = 1 + i % 4; changes > 0; --changes) {
                fields[random() % fields.size()] = ALPHABET[letter(random)];
            }
        }
        SCOPED_TRACE(fields);
        std::string printed = send_and_capture("setboard " + fields);
        ASSERT_TRUE(printed.empty() || printed == REFUSAL) << printed;
        expect_playable_position();
        // True for i = 1, 51, 101 up to 1951, which makes 40 searches in 2000 rounds. These are
        // odd rounds, so the searches run on lines derived from the start position.
        if (i % 50 == 1) {
            exercise_position();
        }
    }
}

TEST(SetboardSession, RefusalIsReportedAndPlayGoesOnFromTheStartPosition)
{
    // The refusal leaves the start position with the engine on neither side. The first e2e4 is
    // therefore played without a reply, and the second is rejected because e2 is empty by then.
    SessionRecord session = run_kestrova("setboard 8/8/8/8/8/8/8/8 w - - 0 1\ne2e4\ne2e4\nxboard\n");
    EXPECT_EQ(session.replies(), "Error (illegal position): setboard\n"
                                 "Illegal move: e2e4\nIllegal move e2e4\nmove e2e4 rejected\n"
                                 "feature done=0\n");
    EXPECT_TRUE(session.ended_with_status_zero());
}

TEST(SetboardSession, HostileLinesDoNotDisturbTheProgram)
{
    std::string input;
    for (const char* fields : HOSTILE_FIELDS) {
        input += std::string("setboard ") + fields + "\n";
    }
    // At 409 characters this line is read in two pieces: the first is refused as a position, the
    // second is an unknown word of 154 letters and gets no reply.
    input += "setboard " + std::string(400, 'Q') + "\nxboard\nquit\n";
    SessionRecord session = run_kestrova(input);
    EXPECT_TRUE(session.ended_with_status_zero());
    EXPECT_EQ(session.errors, "");
    std::string replies = session.replies();
    std::string::size_type at = 0;
    // The number of refusals is left open, and they are skipped from the front. What follows the
    // last one must match exactly, so any other text among them fails the test. At the end of the
    // text compare sees an empty piece, which differs from the refusal and ends the loop.
    while (replies.compare(at, REFUSAL.size(), REFUSAL) == 0) {
        at += REFUSAL.size();
    }
    EXPECT_EQ(replies.substr(at), "feature done=0\n" + GOODBYE);
}

}  // namespace
