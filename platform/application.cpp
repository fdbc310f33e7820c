#include "platform/application.h"

#include "platform/accessibility_bus.h"
#include "platform/controls/image_accessibility.h"
#include "platform/controls/radio_accessible.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/menus_accessible.h"
#include "platform/startup/guard.h"
#include "platform/translation.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TApplication theApplication;
} // namespace

TApplication* const Application = &theApplication;

std::string titleFromFileName(const std::string& path)
{
    const QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
    if (name.isEmpty())
        return {};
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}

void TApplication::Initialize(int& argc, char** argv)
{
    // A screen's scale is rounded to a whole factor, so that the pictures show every pixel as a
    // square of whole device pixels and fill their places.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    m_title = titleFromFileName(argc > 0 ? argv[0] : "");
    if (!QApplication::instance())
        m_app = startTheToolkitGuarded(m_title, argc > 0 ? argv[0] : nullptr);
    installFontSubstitutes();
    // Before any form: the words it gives assistive tools are looked up as it loads.
    installTranslation();
    // What assistive tools are told of the boards, the radio buttons and the menus.
    installImageAccessibility();
    installRadioAccessibility();
    installMenuAccessibility();
    keepKeysToOneShortcutPass();
    // What no form gives a font, Qt's own parts of a control among them (a line edit lays out
    // its empty text before it takes its font), speaks in the platform's: no face loads that
    // nothing shows.
    QApplication::setFont(systemFont());
    QApplication::setApplicationName(QString::fromStdString(m_title));
    applyDesktopIdentity(m_title);
}

void TApplication::loadOrExit(TForm& form, const std::string& description)
{
    try {
        form.load(description);
    } catch (const FormError& e) {
        std::fprintf(stderr, "%s: %s\n", m_title.c_str(), e.what());
        Shutdown();
        std::exit(2);
    }
}

namespace {

// The form's place stands where the window fits on its screen. Elsewhere the window moves as
// little as it must to show wholly, or, where it is larger than the screen, to its top-left.
void fitOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(window.pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (area.contains(frame))
        return;
    const auto fit = [](int at, int size, int start, int length) {
        return size > length ? start : std::clamp(at, start, start + length - size);
    };
    window.move(fit(frame.x(), frame.width(), area.x(), area.width()),
                fit(frame.y(), frame.height(), area.y(), area.height()));
}

} // namespace

int TApplication::Run()
{
    if (m_forms.empty())
        return 0;
    // Fitted once shown: only then is a frame known that the window system adds round it.
    m_forms.front()->show();
    fitOnScreen(*m_forms.front());
    QApplication::exec();
    endIfDisplayLost(); // the loop may also end for a display gone before the window showed
    Shutdown();
    return 0;
}

void TApplication::Shutdown()
{
    destroyForms();
    toolkitEnding();
    delete m_app;
    m_app = nullptr;
}

void TApplication::destroyForms()
{
    for (TForm* form : m_forms)
        delete form;
    m_forms.clear();
}
