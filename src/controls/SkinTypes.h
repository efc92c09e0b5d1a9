#pragma once

#include <QColor>
#include <QRect>
#include <algorithm>
#include <cstdint>

// Coordinates far beyond any screen, yet small enough that the sum of two never overflows: what a
// description gives is held to this range where it becomes a widget's geometry.
constexpr std::int32_t kMaxSkinCoordinate = 1 << 28;

inline std::int32_t ClampedSkinCoordinate(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, -kMaxSkinCoordinate, kMaxSkinCoordinate));
}

// A rectangle of the skin description, in client pixels of the skin window; right and bottom
// lie outside it. A description may give any 32-bit numbers: the extents are computed in 64 bits
// and saturate.
struct SkinRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return Saturated(std::int64_t{right} - left); }
    std::int32_t Height() const { return Saturated(std::int64_t{bottom} - top); }
    QRect ToQRect() const {
        const std::int32_t l = ClampedSkinCoordinate(left);
        const std::int32_t t = ClampedSkinCoordinate(top);
        return QRect(l, t, ClampedSkinCoordinate(right) - l, ClampedSkinCoordinate(bottom) - t);
    }
    static std::int32_t Saturated(std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    }
    bool operator==(const SkinRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// A colour reference with red in the low byte, as skins store them; kNoColor stands for none.
using SkinColor = std::uint32_t;
constexpr SkinColor kNoColor = 0xFFFFFFFFu;

inline QRgb ToQRgb(SkinColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

inline QColor ToQColor(SkinColor color) {
    return QColor(ToQRgb(color));
}

inline SkinColor FromQRgb(QRgb rgb) {
    return static_cast<SkinColor>(qRed(rgb)) | (static_cast<SkinColor>(qGreen(rgb)) << 8) |
           (static_cast<SkinColor>(qBlue(rgb)) << 16);
}
