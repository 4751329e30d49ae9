/*
 * Compares, copies, relinks, prints and frees the nodes of doubly linked move lists. Nodes are
 * taken from and returned to the shared `move_node_pool`, singly or as a whole chain.
 */
#include <new>

#include "engine/engine_state.h"
#include "engine/move.h"
#include "engine/square_node.h"

std::int32_t squares_equal(const SquareNode* a, const SquareNode* b)
{
    return a != nullptr && b != nullptr && a->file == b->file && a->rank == b->rank ? 1 : 0;
}

void free_move_list(MoveList* list)
{
    if (list == nullptr) {
        return;
    }
    // Counting the nodes reads their links; giving them back writes none.
    return_move_chain(move_node_pool, *list, count_moves(*list));
    *list = nullptr;
}

std::uint32_t count_moves(const MoveNode* list)
{
    std::uint32_t count = 0;
    for (const MoveNode* node = list; node != nullptr; node = node->next) {
        ++count;
    }
    return count;
}

// Links are not compared, so a detached copy can match a node still in a list; null equals
// nothing, not even null.
bool moves_equal(const MoveNode* a, const MoveNode* b)
{
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a->piece == b->piece && squares_equal(&a->from, &b->from) != 0 && squares_equal(&a->to, &b->to) != 0 &&
           a->captured == b->captured && a->promotion == b->promotion && a->en_passant == b->en_passant;
}

// Moves `*cursor` to just behind `anchor` and steps the cursor back to its old predecessor, so a
// walk resumes through `next`: A B C D with anchor A and cursor D becomes A D B C, cursor C.
// Neither may be null, and a caller's head pointer is not updated.
void move_node_after(MoveNode* anchor, MoveNode** cursor)
{
    MoveNode* node = *cursor;
    if (node->prev == anchor) {
        return;
    }
    MoveNode* predecessor = node->prev;
    if (predecessor != nullptr) {
        predecessor->next = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = predecessor;
    }
    node->prev = anchor;
    node->next = anchor->next;
    if (anchor->next != nullptr) {
        anchor->next->prev = node;
    }
    anchor->next = node;
    *cursor = predecessor;
}

MoveNode* allocate_move_node() { return new (take_record(move_node_pool, sizeof(MoveNode))) MoveNode; }

void release_move_node(MoveNode* node) { return_record(move_node_pool, node); }

MoveNode* copy_move_node(const MoveNode& move)
{
    MoveNode* copy = allocate_move_node();
    *copy = move;
    // The assignment also copied the source's links, which would tie the copy to that list.
    copy->prev = nullptr;
    copy->next = nullptr;
    return copy;
}

// Needs room for six characters; file 4, rank 1 to file 4, rank 3 gives "e2e4".
void move_text(const MoveNode& move, char* text)
{
    text[0] = static_cast<char>('a' + move.from.file);
    text[1] = static_cast<char>('1' + move.from.rank);
    text[2] = static_cast<char>('a' + move.to.file);
    text[3] = static_cast<char>('1' + move.to.rank);
    text[4] = move.promotion != 0 ? piece_letter(move.promotion) : '\0';
    text[5] = '\0';
}
