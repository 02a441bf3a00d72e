/*
 * Divides the luminance of the lighter colour by that of the darker one, each raised by 0.05, so
 * the order of the two arguments does not matter and alpha is ignored.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <QColor>

// Relative luminance and contrast ratio as the web accessibility guidelines define them.
inline double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // White on black gives 1.05 / 0.05 = 21, the highest ratio; equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}
