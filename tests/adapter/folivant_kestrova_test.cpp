// The real kestrova behind folivant: its lines reach the interface, the book answers first, and
// from the first position the book does not know kestrova plays legal moves until "quit" ends
// both programs.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/legality.h"
#include "engine/move_gen.h"
#include "tests/adapter/book_writer.h"
#include "tests/adapter/folivant_run.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace folivant_test {
namespace {

constexpr int ENGINE_MOVES = 4;
constexpr auto ENGINE_MOVE_TIMEOUT = 120s;

std::vector<std::string> legal_texts(const Board& board)
{
    MoveList legal = generate_moves(board);
    remove_illegal_moves(board, &legal);
    std::vector<std::string> texts = list_texts(legal);
    free_move_list(&legal);
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& candidate : texts) {
        if (candidate == text) {
            return true;
        }
    }
    return false;
}

void play(Board& board, const std::string& text)
{
    const MoveNode move = move_on(board, text);
    Board* next = make_move_copy(board, move);
    board = *next;
    release_board(next);
}

// The child processes of `pid` (those its main thread started).
std::vector<int> children_of(int pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<int> children;
    int child = 0;
    while (list >> child) {
        children.push_back(child);
    }
    return children;
}

// The move of the first "move " line at or after `from`, and where that line ends.
std::string move_after(const std::string& output, std::size_t& from)
{
    const std::size_t line = output.find("move ", from);
    const std::size_t end = output.find('\n', line);
    from = end + 1;
    return output.substr(line + 5, end - line - 5);
}

using FolivantWithKestrova = FolivantRun;

TEST_F(FolivantWithKestrova, PlaysFromTheBookThenKestrovaPlaysLegalMoves)
{
    BookTreeMove reply{"e7e5"};
    BookTreeMove first{"e2e4"};
    first.replies = {reply};
    ASSERT_TRUE(write_book(folder / "Ruminor.dat", book_bytes({first})));
    start({KESTROVA_BINARY});
    run->write("xboard\nprotover 2\n");
    ASSERT_TRUE(run->read_until(" done=1\n", REPLY_TIMEOUT)) << run->output();
    EXPECT_NE(run->output().find("myname=\"Kestrova"), std::string::npos);
    const std::vector<int> engines = children_of(run->pid());
    ASSERT_EQ(engines.size(), 1U);

    // Book mode: the interface plays White.
    run->write("new\nlevel 40 1 0\ntime 500\notim 500\ne2e4\n");
    std::size_t seen = run->output().size();
    ASSERT_TRUE(run->read_until("Folivant book move:\nmove e7e5\n", REPLY_TIMEOUT, seen - std::min<std::size_t>(seen, 64)))
        << run->output();
    Board board = board_from_fen(START_FEN);
    play(board, "e2e4");
    play(board, "e7e5");
    seen = run->output().find("move e7e5\n") + 10;

    // Out of book: kestrova answers every move with a legal one.
    for (int i = 0; i < ENGINE_MOVES; ++i) {
        const std::vector<std::string> ours = legal_texts(board);
        ASSERT_FALSE(ours.empty());
        const std::string move = ours.front();
        play(board, move);
        run->write("time 500\notim 500\n" + move + "\n");
        ASSERT_TRUE(run->read_until("move ", ENGINE_MOVE_TIMEOUT, seen)) << run->output();
        ASSERT_TRUE(run->read_until("\n", ENGINE_MOVE_TIMEOUT, run->output().find("move ", seen)));
        const std::string answer = move_after(run->output(), seen);
        const std::vector<std::string> legal = legal_texts(board);
        ASSERT_TRUE(contains(legal, answer)) << answer << " after " << move << "\n" << run->output();
        play(board, answer);
    }
    EXPECT_EQ(run->output().find("Illegal move"), std::string::npos) << run->output();
    EXPECT_EQ(run->output().find(OUT_OF_BOOK), run->output().rfind(OUT_OF_BOOK));

    run->write("quit\n");
    const std::optional<ExitStatus> status = run->wait_for_exit(EXIT_TIMEOUT);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(process_alive(engines.front()));
}

}  // namespace
}  // namespace folivant_test
