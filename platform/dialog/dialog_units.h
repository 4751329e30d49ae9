#pragma once
// Dialog units to pixels: a horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its height (the font's base units).

#include <cstdint>

#include "platform/dialog/dialog_types.h"

struct BaseUnits {
    std::int32_t width = 0;   // average width of the letters A-Z and a-z, rounded
    std::int32_t height = 0;  // line height of the font
};

// number * numerator / denominator, rounded half away from zero; 0 for a zero denominator.
std::int32_t mul_div(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// Horizontal and vertical dialog units in pixels.
std::int32_t horizontal_pixels(std::int32_t dialog_units, const BaseUnits& units);
std::int32_t vertical_pixels(std::int32_t dialog_units, const BaseUnits& units);

// The rectangle at (x, y) of size width by height, all in dialog units, in pixels; position and
// size are converted separately, so equal sizes stay equal wherever they stand.
Rect dialog_rect_pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        const BaseUnits& units);
