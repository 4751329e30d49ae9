// PLACEHOLDER: to be replaced by its implementation.
#include "engine/move.h"
std::int32_t squares_equal(const SquareNode*, const SquareNode*) { return 0; }
void free_move_list(MoveList*) {}
std::uint32_t count_moves(const MoveNode*) { return 0; }
bool moves_equal(const MoveNode*, const MoveNode*) { return false; }
void move_node_after(MoveNode*, MoveNode**) {}
MoveNode* copy_move_node(const MoveNode& move) { return new MoveNode(move); }
void move_text(const MoveNode&, char* text) { text[0] = 0; }
