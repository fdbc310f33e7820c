#pragma once

// What the widget tests of every program share: a halt that returns to the test, answering
// message boxes as a user would, and reading the picture.

#include "platform/application.h"
#include "platform/controls.h"

#include <QApplication>
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <functional>
#include <vector>

struct HaltCalled {
    int exitCode;
};

// Makes Halt throw HaltCalled once the forms are gone, instead of ending the test process.
void haltByThrowing();

struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
};

// While it lives, presses OK on every message box that opens, after recording it and running
// whileOpen (to look at the window behind the box); it looks for a box every intervalMs.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void()> whileOpen = {}, int intervalMs = 5);
    ~BoxAnswerer();
    std::vector<BoxSeen> seen;

private:
    std::function<void()> m_whileOpen;
    QTimer* m_timer;
};

// A left click on a device pixel of a window, as the window system reports it: a whole device
// pixel, which Qt turns into a fractional logical position. Never a double click.
void clickDevicePixel(QWidget* window, QPoint device);

// How the image shows its picture: each picture pixel a square of zoom x zoom device pixels from
// the origin, the image's first whole device pixel in its window.
int pictureZoom(const QWidget* image);
QPoint pictureOrigin(const QWidget* image);

// The colour of one picture pixel, or an invalid colour outside the picture.
QColor pixel(const QImage& picture, int x, int y);
int countPixels(const QImage& picture, QColor color, QRect area = {});

#define GAME_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        Application->Initialize(argc, argv);                                                       \
        int failed = 0;                                                                            \
        {                                                                                          \
            TestClass test;                                                                        \
            failed = QTest::qExec(&test, argc, argv);                                              \
        }                                                                                          \
        Application->Shutdown();                                                                   \
        return failed;                                                                             \
    }
