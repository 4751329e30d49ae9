// Move ordering by material gain, killer moves and principal-variation moves. Every
// operation relinks the nodes of the list it is given; only remember_killer allocates.

#include "engine/ordering.h"

#include <array>
#include <bit>

#include "engine/board.h"

namespace {

constexpr std::uint32_t BUCKET_COUNT = 10;
constexpr std::int32_t NO_BUCKET = -1;

// The gains that are pulled forward, highest first; the index is the bucket's rank.
constexpr std::int32_t BUCKET_GAINS[BUCKET_COUNT] = {KING_VALUE, 950, 850, 500, 400, 310, 290, 210, 190, 100};

constexpr std::int32_t bucket_index(std::int32_t gain)
{
    for (std::uint32_t index = 0; index < BUCKET_COUNT; ++index) {
        if (BUCKET_GAINS[index] == gain) {
            return static_cast<std::int32_t>(index);
        }
    }
    return NO_BUCKET;
}

// The gain of a capture of `captured` promoting to `promotion`, codes outside 1 to 12 being
// worth nothing.
constexpr std::int32_t gain_of(PieceCode captured, PieceCode promotion)
{
    constexpr std::int32_t VALUES[BLACK_PAWN + 1] = {0,          KING_VALUE,   QUEEN_VALUE,  ROOK_VALUE, BISHOP_VALUE,
                                                     KNIGHT_VALUE, PAWN_VALUE, KING_VALUE,   QUEEN_VALUE, ROOK_VALUE,
                                                     BISHOP_VALUE, KNIGHT_VALUE, PAWN_VALUE};
    if (captured == WHITE_KING || captured == BLACK_KING) {
        return KING_VALUE;
    }
    std::int32_t gain = captured <= BLACK_PAWN ? VALUES[captured] : 0;
    if (promotion != EMPTY) {
        gain += (promotion <= BLACK_PAWN ? VALUES[promotion] : 0) - PAWN_VALUE;
    }
    return gain;
}

// The bucket of every pair of captured and promotion codes up to BLACK_PAWN.
constexpr std::uint32_t CODES = BLACK_PAWN + 1;
using BucketTable = std::array<std::array<std::int8_t, CODES>, CODES>;

constexpr BucketTable bucket_table()
{
    BucketTable table{};
    for (PieceCode captured = 0; captured < CODES; ++captured) {
        for (PieceCode promotion = 0; promotion < CODES; ++promotion) {
            table[captured][promotion] = static_cast<std::int8_t>(bucket_index(gain_of(captured, promotion)));
        }
    }
    return table;
}

constexpr BucketTable BUCKETS = bucket_table();

// The bucket of a move's gain, or NO_BUCKET.
std::int32_t move_bucket(const MoveNode& move)
{
    if (move.captured < CODES && move.promotion < CODES) {
        return BUCKETS[move.captured][move.promotion];
    }
    return bucket_index(gain_of(move.captured, move.promotion));
}

// Takes a node that is not the head out of its list.
void unlink_inner(MoveNode* node)
{
    node->prev->next = node->next;
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    }
}

void push_front(MoveList* list, MoveNode* node)
{
    node->prev = nullptr;
    node->next = *list;
    if (*list != nullptr) {
        (*list)->prev = node;
    }
    *list = node;
}

// Moves a node that is not the head to the front of the list.
void bring_to_front(MoveList* list, MoveNode* node)
{
    unlink_inner(node);
    push_front(list, node);
}

void unlink_killer(KillerList& killers, MoveNode* node)
{
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        killers.head = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        killers.tail = node->prev;
    }
}

void push_killer(KillerList& killers, MoveNode* node)
{
    node->prev = nullptr;
    node->next = killers.head;
    if (killers.head != nullptr) {
        killers.head->prev = node;
    } else {
        killers.tail = node;
    }
    killers.head = node;
}

bool text_names_move(const MoveNode& move, const char* text)
{
    return text[0] == static_cast<char>('a' + move.from.file) && text[1] == static_cast<char>('1' + move.from.rank) &&
           text[2] == static_cast<char>('a' + move.to.file) && text[3] == static_cast<char>('1' + move.to.rank);
}

}  // namespace

std::int32_t move_gain(const MoveNode& move) { return gain_of(move.captured, move.promotion); }

// One pass: bucket moves gather at the front, highest bucket first and in their former order
// within a bucket; every other move keeps its relative order behind them. A king capture met
// on the way goes to the very front and ends the pass.
void order_moves_by_gain(MoveList* list)
{
    MoveNode* first = *list;
    if (first == nullptr) {
        return;
    }
    // Bit b of `placed` is set once bucket b has a tail; only those tails are read.
    MoveNode* tails[BUCKET_COUNT];
    std::uint32_t placed = 0;
    const std::int32_t first_bucket = move_bucket(*first);
    if (first_bucket != NO_BUCKET) {
        tails[first_bucket] = first;
        placed = 1U << first_bucket;
    }
    MoveNode* current = first->next;
    while (current != nullptr) {
        MoveNode* const following = current->next;
        // A move that takes nothing and promotes nothing gains nothing: it has no bucket.
        if ((current->captured | current->promotion) == EMPTY) {
            current = following;
            continue;
        }
        const std::int32_t bucket = move_bucket(*current);
        if (bucket != NO_BUCKET) {
            if (captures_king(*current)) {
                bring_to_front(list, current);
                return;
            }
            // The tail of this bucket, else of the nearest higher one (a lower index).
            const std::uint32_t at_or_above = placed & ((2U << bucket) - 1);
            if (at_or_above != 0) {
                MoveNode* cursor = current;
                move_node_after(tails[31 - std::countl_zero(at_or_above)], &cursor);
            } else {
                bring_to_front(list, current);
            }
            tails[bucket] = current;
            placed |= 1U << bucket;
        }
        current = following;
    }
}

// Keeps the move at the head of the side's killers: an equal killer is moved there, else a
// copy is pushed and, with the list full, the least recent killer is dropped.
void remember_killer(const MoveNode& move, KillerList& killers, std::uint16_t capacity)
{
    MoveNode* node = killers.head;
    while (node != nullptr && !moves_equal(node, &move)) {
        node = node->next;
    }
    if (node != nullptr) {
        if (node != killers.head) {
            unlink_killer(killers, node);
            push_killer(killers, node);
        }
        return;
    }
    push_killer(killers, copy_move_node(move));
    if (killers.count < capacity) {
        ++killers.count;
        return;
    }
    MoveNode* const dropped = killers.tail;
    unlink_killer(killers, dropped);
    release_move_node(dropped);
}

namespace {

// moves_equal of two nodes, the destination compared first: it tells most moves apart.
bool same_move(const MoveNode& a, const MoveNode& b)
{
    return a.to.file == b.to.file && a.to.rank == b.to.rank && a.from.file == b.from.file &&
           a.from.rank == b.from.rank && a.piece == b.piece && a.captured == b.captured &&
           a.promotion == b.promotion && a.en_passant == b.en_passant;
}

// Brings the first move after the head that equals `killer` to the front.
void killer_to_front(MoveList* list, const MoveNode& killer)
{
    for (MoveNode* move = (*list)->next; move != nullptr; move = move->next) {
        if (same_move(*move, killer)) {
            bring_to_front(list, move);
            return;
        }
    }
}

// A generated move of `board` moves the piece that stands on its from-square and takes what
// stands on its destination (en passant aside), and its destination is one of `targets`: a
// killer that fails this equals no move of the list. A killer is a copy of a generated move, so
// its squares lie on the board.
bool may_be_generated(const MoveNode& killer, const Board& board, std::uint64_t targets)
{
    const std::uint32_t to = square_index(killer.to.file, killer.to.rank);
    return ((targets >> to) & 1) != 0 &&
           board.squares[square_index(killer.from.file, killer.from.rank)] == killer.piece &&
           (killer.en_passant != 0 || board.squares[to] == killer.captured);
}

}  // namespace

// Brings every move equal to a killer to the front, most recent killer first, so the least
// recent one ends first. The list must hold a move.
void killers_to_front(MoveList* list, const KillerList& killers)
{
    for (const MoveNode* killer = killers.head; killer != nullptr; killer = killer->next) {
        killer_to_front(list, *killer);
    }
}

void killers_to_front(MoveList* list, const KillerList& killers, const Board& board, std::uint64_t targets)
{
    for (const MoveNode* killer = killers.head; killer != nullptr; killer = killer->next) {
        if (may_be_generated(*killer, board, targets)) {
            killer_to_front(list, *killer);
        }
    }
}

bool pv_text_to_front(MoveList* list, const char* text)
{
    if (text_names_move(**list, text)) {
        return true;
    }
    for (MoveNode* move = (*list)->next; move != nullptr; move = move->next) {
        if (text_names_move(*move, text)) {
            bring_to_front(list, move);
            return true;
        }
    }
    return false;
}

void free_killer_list(KillerList& killers)
{
    MoveNode* node = killers.head;
    while (node != nullptr) {
        MoveNode* const following = node->next;
        release_move_node(node);
        node = following;
    }
    killers.head = nullptr;
    killers.tail = nullptr;
    killers.count = 0;
}
