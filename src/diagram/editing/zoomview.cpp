#include "zoomview.h"

#include "limites.h"
#include "model.h"

#include <algorithm>

namespace korvanta {

int scrollForZoom(int scroll, int pointer, double before, double after, int content, int viewport) {
    const int maximo = std::max(0, content - viewport);
    if (before <= 0 || after <= 0) return std::clamp(scroll, 0, maximo);
    // The page pixel under the pointer, at the new zoom, minus where the pointer is.
    const double pixel = (scroll + pointer) * (after / before);
    return std::clamp(FnArredonda(pixel - pointer), 0, maximo);
}

std::int16_t fitZoom(double width, double height, int viewportWidth, int viewportHeight) {
    for (int zoom = LimiteZoom.Maximo; zoom > LimiteZoom.Minimo; zoom -= PassoZoom) {
        // Sized as the page bitmap is: round(zoom × sheet) pixels.
        const double sZoom = zoom / 100.0 * PixelsPorMilimetro;
        if (FnArredonda(sZoom * width) <= viewportWidth && FnArredonda(sZoom * height) <= viewportHeight)
            return static_cast<std::int16_t>(zoom);
    }
    return LimiteZoom.Minimo;
}

}  // namespace korvanta
