#pragma once
// A private folder with a book written by the book writer, opened by the reader, and the
// 15-bit generator replaced by a script of draws that records every re-seed.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "adapter/adapter_state.h"
#include "adapter/book_moves.h"
#include "platform/random15.h"
#include "tests/adapter/book_writer.h"
#include "tests/support/scratch_folder.h"

class BookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp.path().empty());
        folder = temp.path();
        scripted_draws.clear();
        seeds.clear();
        draw_count = 0;
        set_random15_source({[](std::uint32_t seed) { seeds.push_back(seed); }, [] {
                                 ++draw_count;
                                 if (scripted_draws.empty()) {
                                     return 0u;
                                 }
                                 const std::uint32_t draw = scripted_draws.front();
                                 scripted_draws.pop_front();
                                 return draw;
                             }});
    }

    void TearDown() override
    {
        set_random15_source({});
        book_reader.book_file.reset();
    }

    // Writes the bytes as the folder's book and opens it; returns what the reader printed.
    std::string use_book(const std::vector<std::uint8_t>& bytes)
    {
        EXPECT_TRUE(write_book(folder / "Ruminor.dat", bytes));
        ::testing::internal::CaptureStdout();
        open_book_in(folder.string());
        return ::testing::internal::GetCapturedStdout();
    }

    // The book's answer after the game's moves (coordinate texts), the draws given in order.
    BookMoveCode choose(const std::vector<std::string>& game, std::deque<std::uint32_t> draws = {})
    {
        scripted_draws = std::move(draws);
        std::vector<BookMoveCode> moves(game.size() + 1, 0);
        for (std::size_t i = 0; i < game.size(); ++i) {
            moves[i] = book_code(game[i]);
        }
        const auto n = static_cast<std::int32_t>(game.size());
        const BookMoveCode chosen = choose_book_move(moves.data(), n);
        EXPECT_EQ(moves[game.size()], chosen) << "the answer is also stored after the game's moves";
        return chosen;
    }

    ScratchFolder temp{"folivant-book"};
    std::filesystem::path folder;
    static inline std::deque<std::uint32_t> scripted_draws;
    static inline std::vector<std::uint32_t> seeds;
    static inline int draw_count = 0;
};
