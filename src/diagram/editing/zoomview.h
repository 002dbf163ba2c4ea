// Zooming the page view: where to scroll so that the page point under the
// pointer stays under it, and which zoom step shows a whole sheet.
#pragma once

#include <cstdint>

namespace korvanta {

// Scroll position along one axis after the zoom changes from `before` to
// `after` pixels per millimetre, so that the page point under `pointer`
// (pixels from the viewport's edge) stays under it. `content` is the page's
// size in pixels at the new zoom and `viewport` the visible size: the result
// stays within 0 … content − viewport, so near the page's edges the point
// moves as little as the page allows.
int scrollForZoom(int scroll, int pointer, double before, double after, int content, int viewport);

// The largest zoom step within the zoom limits at which a sheet of `width` ×
// `height` millimetres fits a viewport of `viewportWidth` × `viewportHeight`
// pixels whole; the smallest zoom when none does.
std::int16_t fitZoom(double width, double height, int viewportWidth, int viewportHeight);

}  // namespace korvanta
