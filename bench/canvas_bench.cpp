// What one redraw costs: the canvas calls the games make most, on a picture of a game's size.

#include "platform/canvas.h"

#include <QGuiApplication>
#include <QPainter>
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
        canvas.endPaint(); // as the image does before it shows the picture
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WellRedraw);

// The floor for a whole well: one painter filling the same rectangles, each in one colour.
void WellFloor(benchmark::State& state)
{
    QImage picture(151, 301, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&picture);
        for (int s = 1; s <= 10; ++s)
            for (int t = 1; t <= 20; ++t)
                p.fillRect(QRect(15 * s - 14, 15 * t - 14, 14, 14),
                           (s + t) % 3 ? Qt::white : Qt::blue);
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(15 * (4 + i) - 14, 1, 14, 14), Qt::red);
        p.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WellFloor);

// The same well as outlined rectangles through one painter: what it was with one painter a call.
void WellStroked(benchmark::State& state)
{
    QImage picture(151, 301, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (int s = 1; s <= 10; ++s)
            for (int t = 1; t <= 20; ++t) {
                p.setBrush((s + t) % 3 ? Qt::white : Qt::blue);
                p.drawRect(QRect(15 * s - 14, 15 * t - 14, 13, 13));
            }
        p.setBrush(Qt::red);
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRect(15 * (4 + i) - 14, 1, 13, 13));
        p.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WellStroked);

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
