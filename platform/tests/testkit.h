#pragma once

// What the widget tests of every program share: a halt that returns to the test, answering
// message boxes as a user would, presses and paints seen, the event loop drained, and reading
// the picture.

#include "platform/application.h"
#include "platform/controls.h"

#include <QApplication>
#include <QColor>
#include <QMessageBox>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <string>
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
    QString description;           // what an assistive tool reads as the box's description
    bool textLabelsTheBox = false; // for an assistive tool, the text's label labels the box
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

// A mouse-down as a handler receives it.
struct Press {
    TMouseButton button;
    TShiftState shift;
    int x, y;
    bool operator==(const Press&) const = default;
};

// The region of every paint event a widget gets while the spy lives.
struct PaintSpy : QObject {
    QRegion painted;
    explicit PaintSpy(QWidget* widget);
    bool eventFilter(QObject*, QEvent* event) override;
};

// Asks for a paint of the whole widget and waits for it: whatever else was still due is painted
// in the same pass, so a spy cleared after it sees only what comes later.
bool repaintedWhole(QWidget* widget);

// Waits until every paint due in the widget's window has been done: the window paints a pixel of
// its own corner, and all that was due with it.
bool paintsDone(QWidget* widget);

// Runs the event loop until what was queued before the call, and what that queued in turn (a few
// hops), has run: nothing that was on its way is still to come.
void drainEvents();

// The colours the games draw in, as read back from a picture.
inline const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Where the picture of an image placed at (15, 13) in its window shows, worked out by hand for each
// scale the tests run at: each picture pixel a square of zoom x zoom device pixels (the scale
// rounded down to a whole factor) from the origin, the first whole device pixel at or after
// (15, 13) x scale. A scale not in the table has zoom 0.
struct PicturePlace {
    int zoom;
    QPoint origin;
};
PicturePlace placeOfAnImageAt15And13(qreal scale);

// "Comic Tall", registered while the object lives: Comic Neue (the chosen substitute of Tempus
// Sans ITC) with every line-spacing metric half as large again, so that a form laid out for its
// 13 px text height renders taller and scales up, as on a system whose substitute is taller. No
// installed face is that tall.
class TallFace {
public:
    TallFace();
    ~TallFace();
    bool made() const { return m_id >= 0; }

private:
    int m_id = -1;
};

// The colour of one picture pixel, or an invalid colour outside the picture.
// What a tool hears said aloud of the pictures while this lives, words that belong to no cell: an
// announcement from Qt 6.8 on, with whether it cuts what is being said; before, the picture's
// notice as it shows, which a reader reads as it comes.
struct SaidAloud {
    QStringList words;
    QList<bool> cutting; // from Qt 6.8 on
    SaidAloud();
    ~SaidAloud();
};

// What a tool is told while this lives, in order: each focus as "name / description", and each
// saying, an announcement from Qt 6.8 on and a notice as it shows on every release.
struct ToldToATool {
    QStringList told;
    ToldToATool();
    ~ToldToATool();
};

// An object's accessible name and description, as "name / description".
QString nameAndDescription(QObject* object);
// A window's name, and what it says as it opens, which its first focus carries.
QString openingOf(QWidget* window);

QColor pixel(const QImage& picture, int x, int y);
int countPixels(const QImage& picture, QColor color, QRect area = {});

// While it lives, the program speaks the language that a player's UI languages would choose for
// it ("sk"), from the translation embedded in the program; in English ("en"), the source language,
// no translation is installed. A form made meanwhile takes the language's words.
class InLanguage {
public:
    explicit InLanguage(const std::string& language);
    ~InLanguage();

private:
    QTranslator m_translator;
    bool m_installed = false;
};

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
