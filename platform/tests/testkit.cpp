/*
 * Gives widget tests scoped helpers that watch or change process-wide state: several hook in when
 * constructed and unhook when destroyed, so their scope decides what they see. The accessibility
 * listeners turn events into strings, and the box answerer works from a timer because a modal box
 * holds the test's own code until it closes. The paint helpers share one event filter and wait on
 * the region it gathers, while the mouse helper feeds Qt below the widget level. The rest builds a
 * taller font in memory, switches the translation and reads pixels back from pictures.
 */
#include "platform/tests/testkit.h"

#include "platform/controls/assistive_tools.h"
#include "platform/halt.h"
#include "platform/translation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

// Qt Test's own entry for window-system mouse input, which takes fractional positions.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

SaidAloud::SaidAloud()
{
    // The callback keeps this and appends to its lists, so the destructor hands over an empty
    // function before the lists go.
    standInForAnAssistiveTool([this](QAccessibleEvent* e) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (e->type() == QAccessible::Announcement) {
            const auto* said = static_cast<QAccessibleAnnouncementEvent*>(e);
            words << said->message();
            cutting << (said->politeness() == QAccessible::AnnouncementPoliteness::Assertive);
        }
#else
        QAccessibleInterface* notice = e->accessibleInterface();
        if (e->type() == QAccessible::ObjectShow && notice &&
            notice->role() == QAccessible::Notification)
            words << notice->text(QAccessible::Name);
#endif
    });
}

SaidAloud::~SaidAloud()
{
    standInForAnAssistiveTool({});
}

ToldToATool::ToldToATool()
{
    standInForAnAssistiveTool([this](QAccessibleEvent* e) {
        // The interface is tested in each branch that reads it instead of once at the top, because
        // an announcement carries its words in the event itself.
        QAccessibleInterface* at = e->accessibleInterface();
        if (at && e->type() == QAccessible::Focus)
            told << at->text(QAccessible::Name) + " / " + at->text(QAccessible::Description);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (e->type() == QAccessible::Announcement)
            told << static_cast<QAccessibleAnnouncementEvent*>(e)->message();
#endif
        if (at && e->type() == QAccessible::ObjectShow && at->role() == QAccessible::Notification)
            told << at->text(QAccessible::Name);
    });
}

ToldToATool::~ToldToATool()
{
    standInForAnAssistiveTool({});
}

QString nameAndDescription(QObject* object)
{
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(object);
    return at->text(QAccessible::Name) + " / " + at->text(QAccessible::Description);
}

// The name comes from the window but the description from whatever widget has the focus, so call
// it once the window is open and a focus is set.
QString openingOf(QWidget* window)
{
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(window);
    QWidget* first = QApplication::focusWidget();
    return at->text(QAccessible::Name) + " / " +
           QAccessible::queryAccessibleInterface(first)->text(QAccessible::Description);
}

void haltByThrowing()
{
    // The exit code travels in the exception. Nothing here puts the former function back, so the
    // replacement holds for the tests that follow.
    haltProcess = [](int exitCode) { throw HaltCalled{exitCode}; };
}

BoxAnswerer::BoxAnswerer(std::function<void()> whileOpen, int intervalMs)
    : m_whileOpen(std::move(whileOpen)), m_timer(new QTimer)
{
    m_timer->setInterval(intervalMs);
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick that finds no message box on top, or one not yet visible, does nothing; the next
        // tick looks again.
        if (!box || !box->isVisible())
            return;
        BoxSeen s{box->windowTitle(), box->text(), box->icon(), {}, {}, false};
        // The marker of the keyboard shortcut is dropped from the copy, so "&OK" is recorded as
        // "OK" and the button keeps its text.
        for (QAbstractButton* b : box->buttons())
            s.buttons << b->text().remove('&');
        if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box)) {
            s.description = read->text(QAccessible::Description);
            // This is the object name Qt itself gives the text label. If no such label is found,
            // the loop below runs over an empty list and textLabelsTheBox stays false.
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QAccessibleInterface* text =
                label ? QAccessible::queryAccessibleInterface(label) : nullptr;
            // Qt names the relation as the labelled object's to the label.
            for (const auto& [labelled, relation] :
                 text ? text->relations(QAccessible::Labelled) : decltype(text->relations()){})
                s.textLabelsTheBox |= labelled->object() == box;
        }
        // Recorded before whileOpen runs, so the callback can already read this entry; the click
        // comes last because it closes the box.
        seen.push_back(s);
        if (m_whileOpen)
            m_whileOpen();
        box->button(QMessageBox::Ok)->click();
    });
    m_timer->start();
}

BoxAnswerer::~BoxAnswerer()
{
    // The timer has no parent, and its connection holds this; deleting it ends both.
    delete m_timer;
}

void clickDevicePixel(QWidget* window, QPoint device)
{
    static int time = 0;
    // The division stays fractional: device pixel 31 at a ratio of 1.5 becomes 20.67, where a
    // rounded 21 would land on another device pixel.
    const QPointF local = QPointF(device) / window->devicePixelRatioF();
    QWindow* w = window->windowHandle();
    const QPointF global = local + w->position();
    // Presses lie 1000 ms apart in event time, beyond Qt's usual double-click interval, however
    // fast the test runs: the first is at 1000 with its release at 1010, the second at 2000.
    time += 1000;
    qt_handleMouseEvent(w, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        {}, time);
    // The state lists the buttons still down, none after the release, while the next argument
    // names the one that changed.
    qt_handleMouseEvent(w, local, global, {}, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        time + 10);
}

PaintSpy::PaintSpy(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool PaintSpy::eventFilter(QObject*, QEvent* event)
{
    // Regions are joined, so several partial paints add up. Returning false lets the widget go on
    // to paint.
    if (event->type() == QEvent::Paint)
        painted |= static_cast<QPaintEvent*>(event)->region();
    return false;
}

bool repaintedWhole(QWidget* widget)
{
    PaintSpy spy(widget);
    widget->update();
    // Succeeds once nothing of the widget's rectangle is left unpainted; false means the wait
    // timed out.
    return QTest::qWaitFor([&] { return (QRegion(widget->rect()) - spy.painted).isEmpty(); });
}

bool paintsDone(QWidget* widget)
{
    QWidget* window = widget->window();
    // The spy sits on the child covering the corner, if there is one, since a window hidden there
    // by an opaque child may get no paint event of its own.
    QWidget* corner = window->childAt(0, 0) ? window->childAt(0, 0) : window;
    PaintSpy spy(corner);
    corner->update(QRect(corner->mapFrom(window, QPoint(0, 0)), QSize(1, 1)));
    return QTest::qWaitFor([&] { return !spy.painted.isEmpty(); });
}

void drainEvents()
{
    // Each hop waits for a zero timer queued behind what is already pending; repeating it lets
    // work queued by that work run too. A timeout only warns.
    for (int hop = 0; hop < 3; ++hop) {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        if (!QTest::qWaitFor([&ran] { return ran; }))
            qWarning("the event loop did not come round");
    }
}

PicturePlace placeOfAnImageAt15And13(qreal scale)
{
    // At 1.25, 15 x 1.25 = 18.75 and 13 x 1.25 = 16.25 round up to (19, 17), and the zoom rounds
    // down to 1.
    const std::pair<qreal, PicturePlace> places[] = {
        {1, {1, {15, 13}}},    {1.25, {1, {19, 17}}}, {1.5, {1, {23, 20}}},
        {1.75, {1, {27, 23}}}, {2, {2, {30, 26}}},
    };
    for (const auto& [at, place] : places)
        if (std::abs(scale - at) < 1e-9)
            return place;
    return {0, {}};
}

namespace {

QByteArray taller(QByteArray font)
{
    const auto get = [&](int at) { return int(quint8(font[at])) << 8 | quint8(font[at + 1]); };
    // Signed metrics must be read as such: a descender of -200 is stored as 65336 and becomes
    // -300, whereas scaling it unsigned would leave 32468 in the 16 bits.
    const auto halfAgain = [&](int at, bool isSigned) {
        const int v = isSigned ? qint16(get(at)) : get(at);
        font[at] = char((v * 3 / 2) >> 8);
        font[at + 1] = char(v * 3 / 2);
    };
    // Puts a zero byte before each character, which gives big-endian UTF-16 for ASCII text only.
    const auto utf16 = [](const QByteArray& s) {
        QByteArray w;
        for (char ch : s)
            w.append('\0').append(ch);
        return w;
    };
    // The table directory: after a 12-byte header, 16 bytes a table (tag, checksum, offset,
    // length), all big-endian.
    for (int t = 0; t < get(4); ++t) {
        const int record = 12 + 16 * t;
        const QByteArray tag = font.mid(record, 4);
        const int offset = get(record + 8) << 16 | get(record + 10);
        const int length = get(record + 12) << 16 | get(record + 14);
        if (tag == "hhea") {
            halfAgain(offset + 4, true); // ascender
            halfAgain(offset + 6, true); // descender
        } else if (tag == "OS/2") {
            halfAgain(offset + 68, true);  // sTypoAscender
            halfAgain(offset + 70, true);  // sTypoDescender
            halfAgain(offset + 74, false); // usWinAscent
            halfAgain(offset + 76, false); // usWinDescent
        } else if (tag == "name") {
            // Its names in both encodings the table uses, so that it is a family of its own.
            QByteArray names = font.mid(offset, length);
            // Both names have ten characters, so the table keeps its length and the offsets in the
            // font stay valid.
            names.replace(utf16("Comic Neue"), utf16("Comic Tall"))
                .replace("Comic Neue", "Comic Tall");
            font.replace(offset, length, names);
        }
    }
    return font;
}

} // namespace

TallFace::TallFace()
{
    QProcess fcMatch;
    fcMatch.start("fc-match", {"-f", "%{file}", "Comic Neue"});
    fcMatch.waitForFinished();
    QFile file(QString::fromLocal8Bit(fcMatch.readAllStandardOutput()));
    // If the file does not open or Qt refuses the data, the id is -1 and made() is false; a test
    // should ask before relying on the face.
    if (file.open(QIODevice::ReadOnly))
        m_id = QFontDatabase::addApplicationFontFromData(taller(file.readAll()));
}

TallFace::~TallFace()
{
    if (made())
        QFontDatabase::removeApplicationFont(m_id);
}

QColor pixel(const QImage& picture, int x, int y)
{
    if (!picture.valid(x, y))
        return {};
    return picture.pixelColor(x, y);
}

int countPixels(const QImage& picture, QColor color, QRect area)
{
    // A null area, the default, means the whole picture. An area wholly outside it becomes empty
    // below and counts 0.
    if (area.isNull())
        area = picture.rect();
    area &= picture.rect();
    int n = 0;
    // QColor's equality includes alpha and colour model, so a match needs more than the same red,
    // green and blue.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += picture.pixelColor(x, y) == color;
    return n;
}

InLanguage::InLanguage(const std::string& language)
{
    const std::string path = translationFor({language});
    // An empty path is accepted for English alone; for another language the run aborts, rather
    // than testing English words under that language's name.
    if (path.empty() && language != "en")
        qFatal("no translation embedded for %s", language.c_str());
    if (!path.empty()) {
        if (!m_translator.load(QString::fromStdString(path)))
            qFatal("the translation %s does not load", path.c_str());
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
}

InLanguage::~InLanguage()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
