// Move ordering by material gain, killer moves and principal-variation moves. Every
// operation relinks the nodes of the list it is given; only remember_killer allocates.

#include "engine/ordering.h"

#include "engine/board.h"

namespace {

constexpr std::uint32_t BUCKET_COUNT = 10;
constexpr std::int32_t NO_BUCKET = -1;

// The gains that are pulled forward, highest first; the index is the bucket's rank.
constexpr std::int32_t BUCKET_GAINS[BUCKET_COUNT] = {KING_VALUE, 950, 850, 500, 400, 310, 290, 210, 190, 100};

constexpr std::int32_t bucket_index(std::int32_t gain)
{
    // Quiet moves (gain 0) are most of every list and lie below the smallest bucket.
    if (gain < BUCKET_GAINS[BUCKET_COUNT - 1]) {
        return NO_BUCKET;
    }
    for (std::uint32_t index = 0; index < BUCKET_COUNT; ++index) {
        if (BUCKET_GAINS[index] == gain) {
            return static_cast<std::int32_t>(index);
        }
    }
    return NO_BUCKET;
}

std::int32_t magnitude(std::int32_t value) { return value < 0 ? -value : value; }

bool captures_king(const MoveNode& move) { return move.captured == WHITE_KING || move.captured == BLACK_KING; }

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

// The tail of the given bucket, else of the nearest higher bucket that has one.
MoveNode* bucket_anchor(MoveNode* const (&tails)[BUCKET_COUNT], std::int32_t bucket)
{
    for (std::int32_t index = bucket; index >= 0; --index) {
        if (tails[index] != nullptr) {
            return tails[index];
        }
    }
    return nullptr;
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

std::int32_t move_gain(const MoveNode& move)
{
    if (captures_king(move)) {
        return KING_VALUE;
    }
    std::int32_t gain = magnitude(piece_value(move.captured));
    if (move.promotion != EMPTY) {
        gain += magnitude(piece_value(move.promotion)) - PAWN_VALUE;
    }
    return gain;
}

// One pass: bucket moves gather at the front, highest bucket first and in their former order
// within a bucket; every other move keeps its relative order behind them. A king capture met
// on the way goes to the very front and ends the pass.
void order_moves_by_gain(MoveList* list)
{
    MoveNode* first = *list;
    if (first == nullptr) {
        return;
    }
    MoveNode* tails[BUCKET_COUNT] = {};
    const std::int32_t first_bucket = bucket_index(move_gain(*first));
    if (first_bucket != NO_BUCKET) {
        tails[first_bucket] = first;
    }
    MoveNode* current = first->next;
    while (current != nullptr) {
        MoveNode* const following = current->next;
        if (captures_king(*current)) {
            bring_to_front(list, current);
            return;
        }
        const std::int32_t bucket = bucket_index(move_gain(*current));
        if (bucket != NO_BUCKET) {
            MoveNode* const anchor = bucket_anchor(tails, bucket);
            if (anchor != nullptr) {
                MoveNode* cursor = current;
                move_node_after(anchor, &cursor);
            } else {
                bring_to_front(list, current);
            }
            tails[bucket] = current;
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

// Brings every move equal to a killer to the front, most recent killer first, so the least
// recent one ends first. The list must hold a move.
void killers_to_front(MoveList* list, const KillerList& killers)
{
    for (const MoveNode* killer = killers.head; killer != nullptr; killer = killer->next) {
        for (MoveNode* move = (*list)->next; move != nullptr; move = move->next) {
            if (moves_equal(move, killer)) {
                bring_to_front(list, move);
                break;
            }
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
