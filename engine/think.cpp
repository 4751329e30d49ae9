// The thinking driver: game phase, the depth chosen from the clock and the position, the
// pre-search, the main search, deepening while the clock allows, and the post lines.

#include "engine/think.h"

#include <cstdio>

#include "engine/engine_state.h"
#include "engine/eval_state.h"
#include "engine/evaluate.h"
#include "engine/move_gen.h"
#include "engine/quiesce.h"
#include "engine/search.h"

namespace {

// Drives one move's thinking from position to score. The evaluation state is built first, because
// the phase test and the depth choice both read its piece lists; the phase then feeds the depth
// choice, the depth's cap and floor, and the test for deepening. A static estimate seeds the first
// search window, and each search hands its score to the next as the guess and its line as the
// previous variation. Every posted line also records the time spent, which decides whether one
// more ply is affordable. The pieces communicate through search_state and eval_state, so the order
// of calls matters.
struct HomeSquare {
    std::uint32_t index;
    PieceCode piece;
};

// The squares whose start-position pieces mark the opening; the kings do not count.
constexpr HomeSquare HOME_SQUARES[] = {
    {square_index(0, 1), WHITE_PAWN},   {square_index(1, 1), WHITE_PAWN},   {square_index(2, 1), WHITE_PAWN},
    {square_index(3, 1), WHITE_PAWN},   {square_index(4, 1), WHITE_PAWN},   {square_index(5, 1), WHITE_PAWN},
    {square_index(6, 1), WHITE_PAWN},   {square_index(7, 1), WHITE_PAWN},   {square_index(0, 6), BLACK_PAWN},
    {square_index(1, 6), BLACK_PAWN},   {square_index(2, 6), BLACK_PAWN},   {square_index(3, 6), BLACK_PAWN},
    {square_index(4, 6), BLACK_PAWN},   {square_index(5, 6), BLACK_PAWN},   {square_index(6, 6), BLACK_PAWN},
    {square_index(7, 6), BLACK_PAWN},   {square_index(0, 0), WHITE_ROOK},   {square_index(7, 0), WHITE_ROOK},
    {square_index(1, 0), WHITE_KNIGHT}, {square_index(6, 0), WHITE_KNIGHT}, {square_index(2, 0), WHITE_BISHOP},
    {square_index(5, 0), WHITE_BISHOP}, {square_index(3, 0), WHITE_QUEEN},  {square_index(0, 7), BLACK_ROOK},
    {square_index(7, 7), BLACK_ROOK},   {square_index(1, 7), BLACK_KNIGHT}, {square_index(6, 7), BLACK_KNIGHT},
    {square_index(2, 7), BLACK_BISHOP}, {square_index(5, 7), BLACK_BISHOP}, {square_index(3, 7), BLACK_QUEEN},
};
// Sixteen pawns and seven pieces a side without the king; OPENING_HOME_COUNT is measured against
// this total.
static_assert(sizeof(HOME_SQUARES) / sizeof(HOME_SQUARES[0]) == 30);

// With 18 of 30 still at home the position counts as an opening, so it ends when the thirteenth
// square has lost its piece.
constexpr std::uint32_t OPENING_HOME_COUNT = 18;
constexpr std::int32_t MATING_LEAD = 450;
constexpr std::int32_t MATING_WEAK_MATERIAL = 700;
constexpr std::int32_t LATE_ENDGAME_MATERIAL = 2800;
constexpr std::int32_t ENDGAME_MATERIAL = 4300;

// Base depth of each time bracket, and of none.
constexpr std::int32_t BRACKET_DEPTH[TIME_BRACKET_COUNT] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
// Applies while no flag is set, and equals the depth of bracket 3.
constexpr std::int32_t NO_BRACKET_DEPTH = 5;
// Upper bounds of brackets 0 to 7 in centiseconds; bracket 8 lies above the last.
constexpr std::int32_t BRACKET_LIMIT[TIME_BRACKET_COUNT - 1] = {800, 2100, 7100, 23000, 99000, 410000, 1100000, 4400000};

// Extra moves counted when a side can promote, more for the side to move.
constexpr std::uint32_t OWN_PROMOTION_BONUS = 21;
// The bonuses enter the joint count but not the mover's own. With 20 own moves including a
// promotion and 10 replies the joint count is 20 + 21 + 10 = 51, so a promotion makes the tree
// look bushier.
constexpr std::uint32_t OTHER_PROMOTION_BONUS = 7;

// Move counts (own side, both sides together) beyond which the tree is too bushy for the
// base depth, and below which it is sparse enough for more.
constexpr std::uint32_t BUSY_ALL = 53;
constexpr std::uint32_t BUSY_OWN = 27;
constexpr std::uint32_t BUSY_QUEENS_ALL = 61;
constexpr std::uint32_t BUSY_QUEENS_OWN = 32;
constexpr std::uint32_t CROWDED_ALL = 88;
constexpr std::uint32_t CROWDED_OWN = 44;
constexpr std::uint32_t QUIET_ALL = 53;
constexpr std::uint32_t SPARSE_ALL = 33;
constexpr std::uint32_t THIN_ALL = 27;
constexpr std::uint32_t BARE_ALL = 18;

// Increments (seconds per move) that raise the depth floor.
constexpr std::int32_t SMALL_INCREMENT = 4;
constexpr std::int32_t LARGE_INCREMENT = 9;

constexpr std::int32_t SHALLOW_MAIN_DEPTH = 3;
constexpr std::int32_t DEEP_PRESEARCH_FROM = 6;
constexpr std::int32_t SHALLOW_PRESEARCH = 2;
constexpr std::int32_t DEEP_PRESEARCH = 4;

struct MoveCount {
    std::uint32_t moves;
    bool promotes;
};

// Counts the moves of whichever side board.side_to_move names, so the caller flips that field to
// count the opponent. The total is taken before the scan, so leaving the loop at the first
// promotion does not shorten it. The list belongs to this function and is freed once read.
MoveCount count_side_moves(const Board& board)
{
    MoveList list = generate_moves(board);
    MoveCount result{count_moves(list), false};
    for (const MoveNode* move = list; move != nullptr; move = move->next) {
        if (move->promotion != 0) {
            result.promotes = true;
            break;
        }
    }
    free_move_list(&list);
    return result;
}

bool bracket_set(std::uint32_t bracket) { return search_state.time_brackets.flags[bracket] != 0; }

bool fast_bracket() { return bracket_set(0) || bracket_set(1); }

bool bracket_up_to_3() { return bracket_set(0) || bracket_set(1) || bracket_set(2) || bracket_set(3); }

// Walks from the longest bracket down, so the highest set flag would win if several were set.
std::int32_t base_depth()
{
    for (std::uint32_t bracket = TIME_BRACKET_COUNT; bracket-- > 0;) {
        if (bracket_set(bracket)) {
            return BRACKET_DEPTH[bracket];
        }
    }
    return NO_BRACKET_DEPTH;
}

// Reads the piece lists of eval_state, so prepare_eval_state must have run for this position.
bool queens_on_board() { return eval_state.white_queen_list != nullptr || eval_state.black_queen_list != nullptr; }

// root_depth must be set before posting, since the post line prints it and cuts the variation to
// it. The line found is saved as previous_pv, with the follow flag raised, for the search that
// comes next.
std::int32_t search_and_post(Board& board, std::int32_t guess, std::int32_t depth)
{
    search_state.root_depth = static_cast<std::uint32_t>(depth);
    const std::int32_t score = aspiration_search(board, guess, static_cast<std::uint32_t>(depth));
    search_state.follow_previous_pv = 1;
    copy_pv_line(search_state.previous_pv, search_state.current_pv);
    print_post_line(score);
    return score;
}

}  // namespace

std::int32_t think(Board& board)
{
    // Only a move the root of this think chose may be played.
    search_state.best_move.piece = EMPTY;
    // Must precede the next two calls: the phase test reads the queen, rook and pawn lists, and
    // the depth choice reads the queen lists and the phase.
    prepare_eval_state(board);
    search_state.game_phase = classify_game_phase(board);
    search_state.search_depth = choose_search_depth(board);
    search_state.node_count = 1;
    search_state.think_start_time = std::clock();

    const std::int32_t static_score = evaluate_position(board);
    std::int32_t guess = static_score + quiesce_leaf(board);
    std::printf("0 %d 0 %d\n", guess, static_cast<std::int32_t>(search_state.node_count));

    // A shallower search first gives a better centre for the main window, which is narrower at
    // greater depths. Depth 7 searches 4 plies and then 7, depth 5 searches 2 and then 5, and
    // depth 3 goes straight to the main search.
    if (search_state.search_depth > SHALLOW_MAIN_DEPTH) {
        const std::int32_t presearch =
            search_state.search_depth >= DEEP_PRESEARCH_FROM ? DEEP_PRESEARCH : SHALLOW_PRESEARCH;
        guess = search_and_post(board, guess, presearch);
    }
    std::int32_t score = search_and_post(board, guess, search_state.search_depth);

    // last_post_time is refreshed by each post line and counts from the start of the think, so the
    // clock test sees the total spent so far. A fixed depth is never exceeded.
    while (search_state.search_depth < static_cast<std::int32_t>(MAX_SEARCH_DEPTH) &&
           deepening_allowed(search_state.game_phase, search_state.last_post_time, search_state.time_budget) &&
           search_state.fixed_depth == 0) {
        search_state.follow_previous_pv = 1;
        ++search_state.search_depth;
        search_state.root_depth = static_cast<std::uint32_t>(search_state.search_depth);
        copy_pv_line(search_state.previous_pv, search_state.current_pv);
        score = aspiration_search(board, score, static_cast<std::uint32_t>(search_state.search_depth));
        print_post_line(score);
    }

    search_state.follow_previous_pv = 0;
    search_state.prediction_hit = 0;
    search_state.follow_predicted_pv = 0;
    release_eval_state();
    search_state.last_root_score = score;
    return score;
}

// Allows another ply while (8 - k) times the time spent stays below a 1/(29 - 2k) share of the
// budget, so later phases may spend more. With a budget of 30000 in the opening the share is 1034:
// 129 spent gives 1032 and goes on, 130 gives 1040 and stops. The 64-bit product cannot overflow.
bool deepening_allowed(GamePhase phase, std::int32_t last_post_time, std::int32_t time_budget)
{
    const std::int64_t k = phase;
    const std::int64_t spent = (8 - k) * static_cast<std::int64_t>(last_post_time);
    const std::int64_t share = static_cast<std::int64_t>(time_budget) / (29 - 2 * k);
    return spent < share;
}

// Tests run from the most specific to the least: home squares, a mating lead, then total material,
// so a won ending is reported as mating before its low total can make it a late endgame.
GamePhase classify_game_phase(const Board& board)
{
    std::uint32_t home = 0;
    for (const HomeSquare& square : HOME_SQUARES) {
        if (board.squares[square.index] == square.piece) {
            ++home;
        }
    }
    if (home >= OPENING_HOME_COUNT) {
        return PHASE_OPENING;
    }

    std::int32_t white = 0;
    std::int32_t black = 0;
    for (PieceCode piece : board.squares) {
        if (piece == WHITE_KING || piece == BLACK_KING) {
            continue;
        }
        if (is_white_piece(piece)) {
            white += piece_value(piece);
        } else if (is_black_piece(piece)) {
            black += piece_value(piece);
        }
    }
    // Black's sum is taken as zero or negative, so adding gives White's lead and subtracting gives
    // the material of both sides. White 1200 and Black -600 give a lead of 600 and a total of
    // 1800.
    const std::int32_t diff = white + black;
    const std::int32_t total = white - black;

    // The leader also needs a queen or a rook, or no pawns at all; one with just minor pieces and
    // pawns falls through to the material tests.
    if (diff >= MATING_LEAD && -black <= MATING_WEAK_MATERIAL &&
        (eval_state.white_queen_list != nullptr || eval_state.white_rook_list != nullptr ||
         eval_state.white_pawn_list == nullptr)) {
        return PHASE_MATING;
    }
    if (-diff >= MATING_LEAD && white <= MATING_WEAK_MATERIAL &&
        (eval_state.black_queen_list != nullptr || eval_state.black_rook_list != nullptr ||
         eval_state.black_pawn_list == nullptr)) {
        return PHASE_MATING;
    }
    if (total <= LATE_ENDGAME_MATERIAL) {
        return PHASE_LATE_ENDGAME;
    }
    if (total <= ENDGAME_MATERIAL) {
        return PHASE_ENDGAME;
    }
    return PHASE_MIDDLEGAME;
}

// Starts from the bracket's depth, takes plies off for many moves and adds them for few, then
// applies the phase's cap and floor. The board is changed only while the opponent's moves are
// counted.
std::int32_t choose_search_depth(Board& board)
{
    // The clamped value is written back, so later readers of fixed_depth see the limit too.
    if (search_state.fixed_depth > 0) {
        if (search_state.fixed_depth > static_cast<std::int32_t>(MAX_SEARCH_DEPTH)) {
            search_state.fixed_depth = static_cast<std::int32_t>(MAX_SEARCH_DEPTH);
        }
        return search_state.fixed_depth;
    }

    const MoveCount own_count = count_side_moves(board);
    const std::uint32_t own = own_count.moves;
    std::uint32_t all = own + (own_count.promotes ? OWN_PROMOTION_BONUS : 0);
    board.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    const MoveCount other_count = count_side_moves(board);
    // Flipping again restores the mover; the searches that follow start from this same board.
    board.side_to_move = board.side_to_move == SIDE_WHITE ? SIDE_BLACK : SIDE_WHITE;
    all += other_count.moves + (other_count.promotes ? OTHER_PROMOTION_BONUS : 0);

    std::int32_t d = base_depth();
    // The cuts add up, to three plies at most. A high own count can also meet a low joint one: 33
    // own moves of 45 with queens on lose a ply here and regain it below.
    if ((all > BUSY_ALL || own > BUSY_OWN) && fast_bracket()) {
        --d;
    }
    if ((all > BUSY_QUEENS_ALL || own > BUSY_QUEENS_OWN) && queens_on_board()) {
        --d;
    }
    if (all > CROWDED_ALL || own > CROWDED_OWN) {
        --d;
    }

    // The additions accumulate as well. In bracket 4 without queens, 17 joint moves pass every
    // test and turn 6 into 11, before the cap.
    if (all < QUIET_ALL && !fast_bracket()) {
        ++d;
        if (!queens_on_board()) {
            ++d;
        }
    }
    if (all < SPARSE_ALL && !fast_bracket()) {
        ++d;
    }
    if (all < THIN_ALL && !bracket_up_to_3()) {
        ++d;
    }
    if (all < BARE_ALL && !bracket_up_to_3()) {
        ++d;
    }

    // Later phases have fewer moves and may look deeper; an increment buys a floor.
    const std::int32_t k = static_cast<std::int32_t>(search_state.game_phase);
    // The cap runs from 6 in the opening to 14 when mating, one more in the top bracket. The floor
    // uses integer division: 3, 3, 4, 4, 5 for phases 0 to 4.
    const std::int32_t cap = 6 + 2 * k + (bracket_set(TIME_BRACKET_COUNT - 1) ? 1 : 0);
    const std::int32_t depth_floor = k / 2 + 3;
    if (d > cap) {
        d = cap;
    }
    if (search_state.level_increment > SMALL_INCREMENT && d < depth_floor) {
        d = depth_floor;
    }
    if (search_state.level_increment > LARGE_INCREMENT && d < depth_floor + 1) {
        d = depth_floor + 1;
    }
    // Applies without an increment too, so a depth chosen here is at least 3: base 2 less one for
    // a bushy opening gives 1, which becomes 3.
    if (d <= SHALLOW_MAIN_DEPTH) {
        d = depth_floor;
    }
    return d < static_cast<std::int32_t>(MAX_SEARCH_DEPTH) ? d : static_cast<std::int32_t>(MAX_SEARCH_DEPTH);
}

// Limits are inclusive: 800 is bracket 0 and 801 is bracket 1, while zero or less also lands in
// bracket 0. Every flag is rewritten, so exactly one is set afterwards.
void classify_time_left()
{
    std::uint32_t bracket = TIME_BRACKET_COUNT - 1;
    for (std::uint32_t index = 0; index < TIME_BRACKET_COUNT - 1; ++index) {
        if (search_state.time_budget <= BRACKET_LIMIT[index]) {
            bracket = index;
            break;
        }
    }
    for (std::uint32_t index = 0; index < TIME_BRACKET_COUNT; ++index) {
        search_state.time_brackets.flags[index] = index == bracket ? 1 : 0;
    }
}

// More than output: it stores the elapsed time that deepening_allowed tests, so it must follow
// each search in the deepening loop. At most root_depth moves of the current variation are shown.
void print_post_line(std::int32_t score)
{
    const std::int32_t elapsed =
        static_cast<std::int32_t>(elapsed_centiseconds(search_state.think_start_time, std::clock()));
    search_state.last_post_time = elapsed;
    std::printf("%d %d %d %d ", static_cast<std::int32_t>(search_state.root_depth), score, elapsed,
                static_cast<std::int32_t>(static_cast<std::uint32_t>(search_state.node_count)));
    const PvLine& line = search_state.current_pv;
    std::int32_t shown = line.count;
    if (shown > static_cast<std::int32_t>(search_state.root_depth)) {
        shown = static_cast<std::int32_t>(search_state.root_depth);
    }
    for (std::int32_t i = 0; i < shown; ++i) {
        std::printf("%s ", line.moves[i]);
    }
    std::printf("\n");
}
