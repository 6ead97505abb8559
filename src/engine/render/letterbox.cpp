/*
 * Fits the whole canvas into an output by the smaller axis ratio: 900 x 1280 gives scale 1 and
 * offsetX 90.
 */
#include <algorithm>

#include "engine/render/renderer.h"

namespace eng {

Letterbox Letterbox::fit(int outW, int outH, float canvasW, float canvasH) {
    Letterbox l;
    // Keeps scale 1, so toCanvas has no zero to divide by.
    if (outW <= 0 || outH <= 0) return l;
    l.scale = std::min(static_cast<float>(outW) / canvasW, static_cast<float>(outH) / canvasH);
    l.offsetX = (static_cast<float>(outW) - canvasW * l.scale) * 0.5f;
    l.offsetY = (static_cast<float>(outH) - canvasH * l.scale) * 0.5f;
    return l;
}

}  // namespace eng
