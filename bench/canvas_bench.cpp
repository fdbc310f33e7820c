// What one redraw costs: the canvas calls the games make most, on a picture of a game's size.

#include "platform/canvas.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void Rectangle14(benchmark::State& state)
{
    QImage picture(151, 301, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TCanvas canvas(picture, [] {});
    for (auto _ : state) {
        canvas.Rectangle(1, 1, 15, 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Rectangle14);

// A whole well: 200 cells and a piece of four, as every tick and key redraws it.
void WellRedraw(benchmark::State& state)
{
    QImage picture(151, 301, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TCanvas canvas(picture, [] {});
    for (auto _ : state) {
        for (int s = 1; s <= 10; ++s)
            for (int t = 1; t <= 20; ++t) {
                canvas.Brush.Color = (s + t) % 3 ? clWhite : clBlue;
                canvas.Rectangle(15 * s - 14, 15 * t - 14, 15 * s, 15 * t);
            }
        canvas.Brush.Color = clRed;
        for (int i = 0; i < 4; ++i)
            canvas.Rectangle(15 * (4 + i) - 14, 1, 15 * (4 + i), 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WellRedraw);

void Circle(benchmark::State& state)
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TCanvas canvas(picture, [] {});
    canvas.Pen.Width = 2;
    canvas.Pen.Color = clRed;
    for (auto _ : state) {
        canvas.Ellipse(38, 38, 52, 52);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Circle);

void Letter(benchmark::State& state)
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TCanvas canvas(picture, [] {});
    canvas.Font.Size = 10;
    for (auto _ : state) {
        canvas.TextOut(42, 41, "X");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Letter);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
