// The limit of a frame that follows the mouse: the least any frame can do is
// put the region it changes back from the view bitmap and copy it onto a
// surface the size of the window.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstring>

// Times that copy of `regiao` (view pixels) of `vista` for a window of `janela`.
inline void medeCopiaRegiao(benchmark::State& state, const QImage& vista, const QRect& regiao, QSize janela) {
    QImage rascunho = vista.copy();
    QImage superficie(janela, QImage::Format_ARGB32_Premultiplied);
    const QRect r = regiao & vista.rect();
    for (auto _ : state) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(rascunho.scanLine(y) + r.left() * 4, vista.constScanLine(y) + r.left() * 4,
                        static_cast<std::size_t>(r.width()) * 4);
        QPainter p(&superficie);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), rascunho, r);
        p.end();
        benchmark::DoNotOptimize(superficie.constBits());
    }
}
