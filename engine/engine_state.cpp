/*
 * Gives the engine core's shared globals their single definitions and storage.
 */
#include "engine/engine_state.h"

MoveGenContext move_gen_context;
EvalState eval_state;
SearchState search_state;
RecordPool board_pool;
RecordPool move_node_pool;
LeafCache leaf_cache;
NodeCache node_cache;
QuietHint quiet_hint;
