// A whole game through pipes: a scripted person answers every move question with a legal move
// of the position and the time questions from a script, until the program ends the game.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/edition_variants.h"
#include "console/screen.h"
#include "engine/search_types.h"
#include "tests/console/console_session.h"
#include "tests/support/fen.h"
#include "tests/support/move_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view MOVE_QUESTION = "Podaj ruch: ";
constexpr std::string_view TIME_QUESTION = "(h:mm)?: ";
constexpr std::string_view ENGINE_MOVE = "Ruch Kestrovy: ";
// The end texts as a UTF-8 locale shows them.
constexpr std::array<std::string_view, 4> END_TEXTS = {"\nMat!\n", "\nPat!\n",
                                                      "\n50 posuni\xC4\x99\xC4\x87 up\xC5\x82yne\xC5\x82o!  Uff !\n",
                                                      "\nTrzykrotne powt\xC3\xB3rzenie pozycji!\n"};
constexpr std::uint32_t MAX_PLIES = 600;

struct Found {
    std::size_t at;
    std::string_view text;
};

// The earliest of `texts` in `output` at or after `from`.
std::optional<Found> earliest(const std::string& output, std::size_t from, const std::vector<std::string_view>& texts)
{
    std::optional<Found> best;
    for (std::string_view text : texts) {
        const std::size_t at = output.find(text, from);
        if (at != std::string::npos && (!best || at < best->at)) {
            best = Found{at, text};
        }
    }
    return best;
}

// The move the engine showed in output[from, to): "e7-e5", a Polish promotion letter appended.
std::optional<MoveNode> shown_engine_move(const Board& board, const std::string& output, std::size_t from,
                                          std::size_t to)
{
    const std::size_t at = output.rfind(ENGINE_MOVE, to);
    if (at == std::string::npos || at < from) {
        return std::nullopt;
    }
    const std::string shown = output.substr(at + ENGINE_MOVE.size(), 6);
    if (shown.size() < 6) {
        return std::nullopt;
    }
    const std::string text = {shown[0], shown[1], shown[3], shown[4]};
    MoveList legal = generate_legal_moves(board);
    std::optional<MoveNode> found;
    for (const MoveNode* move = legal; move != nullptr; move = move->next) {
        char move_chars[PV_MOVE_TEXT];
        move_text(*move, move_chars);
        const char shown_promotion = move->promotion == 0 ? '\n' : polish_piece_letter(move->promotion);
        const bool promotion_matches = shown[5] == shown_promotion;
        if (std::string_view(move_chars, 4) == text && promotion_matches) {
            found = *move;
        }
    }
    free_move_list(&legal);
    return found;
}

TEST(ConsoleWholeGame, ScriptedPersonPlaysUntilTheProgramEndsTheGame)
{
    ChildProcess child = start_console("C.UTF-8");
    ASSERT_TRUE(child.started());
    // Start position, the engine plays White.
    ASSERT_TRUE(child.write("W\nB\n"));

    const std::vector<std::string> time_answers = {"0:10", "0:45", "0:56"};
    std::vector<std::uint32_t> engine_moves_at_time_question;
    // A seed whose game lasts past the 13th engine move, so the whole cadence is seen.
    std::mt19937 person(7);
    Board board = board_from_fen(START_FEN);
    std::uint32_t engine_moves = 0;
    std::uint32_t plies = 0;
    std::size_t from = 0;
    std::optional<std::string_view> end_text;
    const auto deadline = Clock::now() + std::chrono::seconds(900);

    std::vector<std::string_view> watched = {MOVE_QUESTION, TIME_QUESTION};
    watched.insert(watched.end(), END_TEXTS.begin(), END_TEXTS.end());

    while (!end_text && Clock::now() < deadline && plies < MAX_PLIES) {
        std::optional<Found> found = earliest(child.output(), from, watched);
        if (!found) {
            // Waiting for the program reads its output meanwhile; once it has ended, what it
            // wrote last is looked at once more.
            if (child.wait_for_exit(std::chrono::milliseconds(50)) &&
                !earliest(child.output(), from, watched)) {
                break;
            }
            continue;
        }
        const std::string output = child.output();
        if (std::optional<MoveNode> engine = shown_engine_move(board, output, from, found->at)) {
            play_move_in_place(board, *engine);
            ++engine_moves;
            ++plies;
        }
        from = found->at + found->text.size();
        if (found->text == MOVE_QUESTION) {
            MoveList legal = generate_legal_moves(board);
            ASSERT_NE(legal, nullptr) << "asked for a move in a position without one";
            std::vector<const MoveNode*> moves;
            for (const MoveNode* move = legal; move != nullptr; move = move->next) {
                moves.push_back(move);
            }
            const MoveNode chosen = *moves[person() % moves.size()];
            free_move_list(&legal);
            char text[PV_MOVE_TEXT];
            move_text(chosen, text);
            std::string answer(text, 4);
            if (chosen.promotion != 0) {
                answer += " ";
                answer += static_cast<char>(polish_piece_letter(chosen.promotion) | 0x20);
            }
            ASSERT_TRUE(child.write(answer + "\n"));
            play_move_in_place(board, chosen);
            ++plies;
        } else if (found->text == TIME_QUESTION) {
            ASSERT_LT(engine_moves_at_time_question.size(), time_answers.size()) << "time asked too often";
            engine_moves_at_time_question.push_back(engine_moves);
            ASSERT_TRUE(child.write(time_answers[engine_moves_at_time_question.size() - 1] + "\n"));
        } else {
            end_text = found->text;
        }
    }
    const std::string& output = child.output();
    ASSERT_TRUE(end_text.has_value()) << "no end after " << plies << " plies:\n"
                                      << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
    RecordProperty("plies", static_cast<int>(plies));
    RecordProperty("end", std::string(*end_text));
    const std::optional<ExitStatus> status = child.wait_for_exit(CONSOLE_TIMEOUT);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0);
    EXPECT_EQ(child.errors(), "");
    EXPECT_EQ(child.output().find('\a'), std::string::npos);

    // Asked after the 5th engine move, the 10th, then (900 seconds left) the 13th, then never.
    const std::vector<std::uint32_t> cadence = {5, 10, 13};
    for (std::size_t i = 0; i < engine_moves_at_time_question.size(); ++i) {
        EXPECT_EQ(engine_moves_at_time_question[i], cadence[i]);
    }
    EXPECT_GE(engine_moves, 13u);
    EXPECT_EQ(engine_moves_at_time_question.size(), 3u);
}

}  // namespace
