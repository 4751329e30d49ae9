// PLACEHOLDER: to be replaced by its implementation.
#include "engine/search.h"
std::int32_t aspiration_search(Board&, std::int32_t, std::uint32_t) { return 0; }
std::int32_t alpha_beta(Board&, std::int32_t, std::int32_t, std::uint16_t, PvLine&) { return 0; }
