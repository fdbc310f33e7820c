#pragma once

// Random play in process: a fuzzer's bytes become input to a program's real form, loaded headless,
// through Qt's own event paths; after every event the game's invariants must hold.

#include "platform/application.h"
#include "platform/controls.h"

#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;
class QWindow;

// The fuzzer's bytes, read as the choices of one event after another; past the end, zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_next < m_size; }
    std::uint8_t byte() { return more() ? m_data[m_next++] : 0; }
    int number(int bytes);
    // A whole number in lo..hi.
    int between(int lo, int hi);

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

class Play {
public:
    explicit Play(const char* game);
    virtual ~Play();

    // Plays one input from a fresh start: the program's state as at start-up, a new form.
    void run(const std::uint8_t* data, std::size_t size);

protected:
    // Zeroes the state as a new process has it and creates Form1; returns it, loaded.
    virtual TForm* start(Bytes& in) = 0;
    // The game's own events (its buttons, menu commands, ticks); false when kind names none.
    virtual bool gameEvent(Bytes& in, int kind) = 0;
    // After every event; aborts with a message when an invariant is broken.
    virtual void check() = 0;
    // The image whose mouse-downs are recorded in presses().
    virtual TImage* image() = 0;

    // Where the mouse-downs that the last event must have given the game fell, in the image's
    // pixels: worked out from the event itself, and checked against those that reached it
    // before check() runs.
    const std::vector<QPoint>& presses() const { return m_expected; }
    // A left click in the middle of a control, through the window.
    void click(QWidget* control);

    [[noreturn]] void broken(const char* invariant) const;

private:
    void fresh(Bytes& in);
    void event(Bytes& in);
    void pressImage(Bytes& in, bool twice);
    void pressWindow(Bytes& in, bool twice);
    void key(Bytes& in);

    const char* m_game;
    TForm* m_form = nullptr;
    QWindow* m_window = nullptr;
    void expectPressAt(QPoint imagePixel);

    std::vector<QPoint> m_presses;
    std::vector<QPoint> m_expected;
    std::uint64_t m_events = 0;
};

// For LLVMFuzzerInitialize: the headless application, shared by every input.
void initializePlay(int* argc, char*** argv);

// The fuzzer's two entry points for one game's Play: one instance plays every input.
#define PLAY_FUZZ_TARGET(PlayClass)                                                                \
    static Play* playing = nullptr;                                                                \
                                                                                                   \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)                                   \
    {                                                                                              \
        initializePlay(argc, argv);                                                                \
        playing = new PlayClass;                                                                   \
        return 0;                                                                                  \
    }                                                                                              \
                                                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)              \
    {                                                                                              \
        playing->run(data, size);                                                                  \
        return 0;                                                                                  \
    }
