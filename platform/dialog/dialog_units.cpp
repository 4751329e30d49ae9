/*
 * Scales dialog units to pixels by the font's base units; each conversion goes through mul_div,
 * which forms its product in 64 bits and rounds on magnitudes.
 */
#include "platform/dialog/dialog_units.h"

std::int32_t mul_div(std::int32_t number, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0) {
        return 0;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Half the divisor is added before the truncating division and the sign is put back
    // afterwards: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives -11.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (denominator < 0 ? -denominator : denominator);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t horizontal_pixels(std::int32_t dialog_units, const BaseUnits& units)
{
    return mul_div(dialog_units, units.width, 4);
}

std::int32_t vertical_pixels(std::int32_t dialog_units, const BaseUnits& units)
{
    return mul_div(dialog_units, units.height, 8);
}

Rect dialog_rect_pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        const BaseUnits& units)
{
    const std::int32_t left = horizontal_pixels(x, units);
    const std::int32_t top = vertical_pixels(y, units);
    return Rect{left, top, left + horizontal_pixels(width, units), top + vertical_pixels(height, units)};
}
