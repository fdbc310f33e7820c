#include "fuzz/play.h"

#include "platform/controls/image.h"
#include "platform/tests/testkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::uint64_t totalEvents = 0;
std::uint64_t totalHalts = 0;
const char* playedGame = "";

void reportTotals()
{
    std::fprintf(stderr, "%s play: %llu events, %llu halts\n", playedGame,
                 static_cast<unsigned long long>(totalEvents),
                 static_cast<unsigned long long>(totalHalts));
}

// Keys that the forms and their controls treat apart, and the modifiers, beside any code at all.
constexpr Qt::Key kKeys[] = {
    Qt::Key_Left,      Qt::Key_Up,      Qt::Key_Right, Qt::Key_Down,    Qt::Key_Tab,
    Qt::Key_Backtab,   Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Space,   Qt::Key_Escape,
    Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Home,  Qt::Key_End,     Qt::Key_PageUp,
    Qt::Key_PageDown,  Qt::Key_Insert,  Qt::Key_F1,    Qt::Key_F4,      Qt::Key_F10,
    Qt::Key_Shift,     Qt::Key_Control, Qt::Key_Alt,   Qt::Key_Meta,    Qt::Key_Menu,
    Qt::Key_A,         Qt::Key_H,       Qt::Key_K,     Qt::Key_S,       Qt::Key_Z,
    Qt::Key_0,         Qt::Key_9,       Qt::Key_Minus, Qt::Key_unknown, Qt::Key_R,
    Qt::Key_C,         Qt::Key_D,       Qt::Key_L,
};
constexpr Qt::KeyboardModifier kModifiers[] = {
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier, Qt::KeypadModifier};
constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                        Qt::BackButton};

Qt::KeyboardModifiers modifiers(Bytes& in)
{
    const int bits = in.byte();
    Qt::KeyboardModifiers m;
    for (std::size_t i = 0; i < std::size(kModifiers); ++i)
        if (bits & (1 << i))
            m |= kModifiers[i];
    return m;
}

Qt::MouseButton button(Bytes& in)
{
    return kButtons[in.between(0, int(std::size(kButtons)) - 1)];
}

} // namespace

int Bytes::number(int bytes)
{
    int n = 0;
    for (int i = 0; i < bytes; ++i)
        n = n << 8 | byte();
    return n;
}

int Bytes::between(int lo, int hi)
{
    const unsigned span = unsigned(hi - lo) + 1;
    return lo + int(unsigned(number(span > 256 ? 2 : 1)) % span);
}

Play::Play(const char* game) : m_game(game)
{
    playedGame = game;
}

Play::~Play() = default;

void Play::broken(const char* invariant) const
{
    std::fprintf(stderr, "%s play: invariant broken after event %llu of this run: %s\n", m_game,
                 static_cast<unsigned long long>(m_events), invariant);
    std::abort();
}

void Play::fresh(Bytes& in)
{
    Application->destroyForms();
    m_form = start(in);
    m_form->show();
    m_window = m_form->windowHandle();
    // Every mouse-down that reaches the game, whichever way the layer routed it, is recorded, to
    // be held against those that the event must give.
    TImage* target = image();
    target->OnMouseDown = [this, game = target->OnMouseDown](TObject* sender, TMouseButton b,
                                                             TShiftState shift, int x, int y) {
        m_presses.emplace_back(x, y);
        if (game)
            game(sender, b, shift, x, y);
    };
}

void Play::run(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    // Presses OK on every box, as a user would, but at once: a run sees thousands of boxes.
    BoxAnswerer answerer({}, 0);
    fresh(in);
    m_events = 0;
    while (in.more()) {
        m_presses.clear();
        m_expected.clear();
        try {
            event(in);
        } catch (const HaltCalled&) {
            // Halt destroyed the form; the program would end here, so play on with a new one.
            QTestPrivate::qtestMouseButtons = Qt::NoButton;
            ++totalHalts;
            fresh(in);
            continue;
        }
        if (m_presses != m_expected) {
            std::string what = m_presses.size() != m_expected.size()
                                   ? "a press on a picture pixel gave no mouse-down or more than "
                                     "one, or one off the picture gave one:"
                                   : "a mouse-down reached the game at another picture pixel "
                                     "than pressed:";
            const auto list = [&](const char* name, const std::vector<QPoint>& presses) {
                what += std::string(" ") + name;
                for (const QPoint& p : presses)
                    what += " (" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
            };
            list("pressed", m_expected);
            list("reached", m_presses);
            broken(what.c_str());
        }
        check();
        ++m_events;
        if (++totalEvents % 100000 == 0)
            reportTotals();
    }
    Application->destroyForms();
    m_form = nullptr;
}

void Play::event(Bytes& in)
{
    const int kind = in.byte();
    switch (kind % 16) {
    case 0:
    case 1:
    case 2:
        return pressImage(in, false);
    case 3:
        return pressImage(in, true);
    case 4:
    case 5:
        return pressWindow(in, false);
    case 6:
        return pressWindow(in, true);
    case 7:
    case 8:
    case 9:
        return key(in);
    case 10:
        QCoreApplication::processEvents(); // paints, and whatever else has come due
        return;
    default:
        if (!gameEvent(in, kind % 16 - 11))
            pressImage(in, false);
    }
}

// Anywhere, inside the picture or not, on a line or not, negative too: as a press reaches the
// image while the mouse is grabbed by it or a window system reports it.
void Play::pressImage(Bytes& in, bool twice)
{
    TImage* target = image();
    const Qt::MouseButton b = button(in);
    const Qt::KeyboardModifiers m = modifiers(in);
    const QPointF at(in.between(-64, target->width() + 64), in.between(-64, target->height() + 64));
    const QPointF global = target->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, b, held, m);
        QApplication::sendEvent(target, &e);
    };
    // At one picture pixel a logical pixel, the picture filling the control from its corner.
    const bool onPicture =
        at.x() >= 0 && at.y() >= 0 && at.x() < target->width() && at.y() < target->height();
    send(QEvent::MouseButtonPress, b);
    if (onPicture)
        expectPressAt(at.toPoint());
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        send(QEvent::MouseButtonDblClick, b);
        if (onPicture)
            expectPressAt(at.toPoint());
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

void Play::expectPressAt(QPoint imagePixel)
{
    m_expected.push_back(imagePixel);
}

// Through the window system's path: the press goes to whichever control lies under it.
void Play::pressWindow(Bytes& in, bool twice)
{
    const Qt::MouseButton b = button(in);
    const Qt::KeyboardModifiers m = modifiers(in);
    QPoint at(in.between(0, m_window->width() - 1), in.between(0, m_window->height() - 1));
    // QTest clicks the middle of the window for a null point.
    if (at.isNull())
        at = QPoint(m_window->width() / 2, m_window->height() / 2);
    // The control under the point takes the press: when that is the image, the press lands on
    // the picture pixel under it, and so does the second press of a double click. An open
    // pop-up takes the first press only, to close; a modal box would take them all.
    TImage* target = image();
    if (!QApplication::activeModalWidget() && m_form->childAt(at) == target) {
        const QPoint pixel = target->mapFrom(m_form, at);
        for (int n = (twice ? 2 : 1) - (QApplication::activePopupWidget() ? 1 : 0); n > 0; --n)
            expectPressAt(pixel);
    }
    if (twice)
        QTest::mouseDClick(m_window, b, m, at);
    else
        QTest::mouseClick(m_window, b, m, at);
}

// A key-down and its release, alone or inside presses of the modifier keys, or a key held down
// that repeats: to the focused control, as the window system delivers keys.
void Play::key(Bytes& in)
{
    const int mode = in.byte() % 3;
    const int pick = in.byte();
    const Qt::KeyboardModifiers m = modifiers(in);
    const int code = pick < 224 ? kKeys[pick % std::size(kKeys)] : in.number(3) & 0x01ffffff;
    const QString text = code >= 0x20 && code < 0x7f ? QString(QChar(code)) : QString();
    const auto press = [&](int k, bool down, const QString& t, bool repeat) {
        QTest::simulateEvent(m_window, down, k, m, t, repeat);
    };
    constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt},
        {Qt::MetaModifier, Qt::Key_Meta},
    };
    if (mode == 2)
        for (auto [modifier, k] : kModifierKeys)
            if (m & modifier)
                press(k, true, {}, false);
    // Space and Enter on the focused board press its cursor's cell at the centre, once however
    // long held, as the left button does; with Ctrl, Alt or Meta they are no press.
    TImage* target = image();
    const bool pressKey = code == Qt::Key_Space || code == Qt::Key_Return || code == Qt::Key_Enter;
    if (pressKey && mode != 1 &&
        !(m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && target->cells() &&
        m_form->focusWidget() == target && !QWidget::keyboardGrabber() &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        const ImageCells& c = *target->cells();
        expectPressAt(QPoint(target->cursorColumn() * c.cellWidth + c.cellWidth / 2,
                             target->cursorRow() * c.cellHeight + c.cellHeight / 2));
    }
    press(code, true, text, mode == 1);
    press(code, false, text, false);
    if (mode == 2)
        for (auto [modifier, k] : kModifierKeys)
            if (m & modifier)
                press(k, false, {}, false);
}

void Play::click(QWidget* control)
{
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
}

void initializePlay(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees the program's name only; the fuzzer's options stay the fuzzer's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    // Never destroyed: the fuzzer ends the process, and Qt must not be torn down under it.
    new QApplication(qtArgc, qtArgv);
    Application->Initialize(qtArgc, qtArgv);
    haltByThrowing();
    std::atexit(reportTotals);
}
