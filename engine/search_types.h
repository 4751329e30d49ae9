#pragma once
// Records the search shares with its callers: principal variations, killers, phases, brackets.

#include <cstdint>

#include "engine/move.h"

constexpr std::uint32_t MAX_SEARCH_DEPTH = 16;
constexpr std::int32_t INFINITE_SCORE = 32767;
constexpr std::int32_t MATE_SCORE = 32000;
constexpr std::int32_t KING_CAPTURE = 31000;

constexpr std::uint32_t PV_MOVE_TEXT = 6;
constexpr std::uint32_t PV_ROOM = 20;
constexpr std::uint32_t PREVIOUS_PV_ROOM = 18;

// Move texts of a line: "e2e4" or "e7e8Q", NUL-terminated in six bytes.
template <std::uint32_t Room>
struct PvLineOf {
    std::int32_t count;
    char moves[Room][PV_MOVE_TEXT];
};
using PvLine = PvLineOf<PV_ROOM>;
using PreviousPvLine = PvLineOf<PREVIOUS_PV_ROOM>;

// A line found to depth d holds at most d moves: every room must take the deepest search.
static_assert(PV_ROOM >= MAX_SEARCH_DEPTH, "principal variations must hold a full-depth line");
static_assert(PREVIOUS_PV_ROOM >= MAX_SEARCH_DEPTH, "the previous line must hold a full-depth line");

// Copies the count and that many texts.
template <std::uint32_t ToRoom, std::uint32_t FromRoom>
void copy_pv_line(PvLineOf<ToRoom>& to, const PvLineOf<FromRoom>& from)
{
    std::int32_t count = from.count;
    if (count > static_cast<std::int32_t>(ToRoom)) {
        count = static_cast<std::int32_t>(ToRoom);
    }
    to.count = count;
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::uint32_t c = 0; c < PV_MOVE_TEXT; ++c) {
            to.moves[i][c] = from.moves[i][c];
        }
    }
}

constexpr std::uint16_t MAX_KILLERS = 7;
constexpr std::uint32_t KILLER_MAX_PLY = 2;

// Copies of moves that cut off near the root, most recent first.
struct KillerList {
    MoveNode* head;
    MoveNode* tail;
    std::uint16_t count;
};

using GamePhase = std::uint32_t;
constexpr GamePhase PHASE_OPENING = 0;
constexpr GamePhase PHASE_MIDDLEGAME = 1;
constexpr GamePhase PHASE_ENDGAME = 2;
constexpr GamePhase PHASE_LATE_ENDGAME = 3;
constexpr GamePhase PHASE_MATING = 4;

constexpr std::uint32_t TIME_BRACKET_COUNT = 9;
struct TimeBracket {
    std::uint32_t flags[TIME_BRACKET_COUNT];  // one-hot after the first "time"
};
