// SPDX-License-Identifier: MIT
#pragma once
// The windows are laid out in twips (1/1440 inch), at 15 twips per pixel: the scale at which the
// controls stand on their painted backgrounds.

#include <QRect>

namespace korvan {

inline constexpr int TwipsPerPixel = 15;

// The pixel rectangle of a control placed at `left`, `top` and sized `width` × `height` twips.
constexpr QRect Twips(int left, int top, int width, int height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

}  // namespace korvan
