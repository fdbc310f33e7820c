#include "application.h"

#include "accessibility_bus.h"
#include "controls/image_accessible.h"
#include "controls/radio_accessible.h"
#include "desktop.h"
#include "fonts.h"
#include "menus_accessible.h"
#include "session.h"
#include "startup.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TApplication theApplication;
// From the making of the Qt application to its deletion: what the display's loss can break.
bool toolkitLive = false;
} // namespace

TApplication* const Application = &theApplication;

std::string titleFromFileName(const std::string& path)
{
    const QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
    if (name.isEmpty())
        return {};
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}

namespace {

[[noreturn]] void fail(const std::string& title, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), why.c_str());
    std::exit(1);
}

} // namespace

void TApplication::Initialize(int& argc, char** argv)
{
    // A screen's scale is rounded to a whole factor, so that the pictures show every pixel as a
    // square of whole device pixels and fill their places.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    m_title = titleFromFileName(argc > 0 ? argv[0] : "");
    if (!QApplication::instance()) {
        secureStandardStreams();
        if (const std::string limits = tooTightLimits(); !limits.empty())
            fail(m_title, limits);
        if (const std::string setting = unusableToolkitSetting(); !setting.empty())
            fail(m_title, setting);
        if (const std::string noDisplay = displayUnavailable(); !noDisplay.empty())
            fail(m_title, "cannot open a display (" + noDisplay + ")");
        avoidStartingABus();
        preferAUtf8Locale();
        // From here on the display may go at any moment, the toolkit's own start-up included.
        endFaultsOfALostDisplay(m_title + ": the display connection was lost\n");
        s_toolkitMessages = qInstallMessageHandler(onToolkitMessage);
        std::atexit(endIfDisplayLost);
        keepTheToolkitFromMakingARuntimeFolder();
        // The programs take no arguments: the toolkit sees the name only, not its own options.
        m_argv[0] = argc > 0 ? argv[0] : nullptr;
        toolkitLive = true;
        m_app = new QApplication(m_argc, m_argv);
        restoreTheTemporaryFolder();
        std::atexit(endIfDisplayLost); // again, to come before the toolkit's own exit handlers
        // A missing face finds a substitute; where not even one is found, every text shows as
        // boxes. The toolkit then still lists the generic families, but none resolves.
        if (QFontInfo(systemFont()).family().isEmpty())
            std::fprintf(stderr, "%s: no font is installed, so no text can show\n",
                         m_title.c_str());
    }
    installFontSubstitutes();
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

QtMessageHandler TApplication::s_toolkitMessages = nullptr;

// When the display server goes away, the toolkit warns and calls exit(1) from its event loop;
// the exit handlers would then tear down the libraries under a live application. The program
// ends at the warning instead, or at the first exit handler; while the application is being
// made, only the program's own watch on the server can tell.
void TApplication::endIfDisplayLost()
{
    if (toolkitLive && (displayServerGone() || (theApplication.m_app && displayConnectionLost()))) {
        std::fprintf(stderr, "%s: the display connection was lost\n",
                     theApplication.m_title.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
}

void TApplication::onToolkitMessage(QtMsgType type, const QMessageLogContext& context,
                                    const QString& text)
{
    endIfDisplayLost();
    if (!tellsOfTheRuntimeFolder(text.toUtf8().constData()) &&
        !tellsOfAnAssistiveToolsRequest(context.category, text))
        s_toolkitMessages(type, context, text);
}

void TApplication::loadOrExit(TForm& form, const std::string& description)
{
    try {
        form.Load(description);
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
    fitOnScreen(*m_forms.front());
    m_forms.front()->show();
    QApplication::exec();
    endIfDisplayLost(); // the loop may also end for a display gone before the window showed
    Shutdown();
    return 0;
}

void TApplication::Shutdown()
{
    destroyForms();
    toolkitLive = false;
    delete m_app;
    m_app = nullptr;
}

void TApplication::destroyForms()
{
    for (TForm* form : m_forms)
        delete form;
    m_forms.clear();
}

namespace {

// Qt indents a box's text for an icon even where there is none; without one the text spans the
// box and stands in its middle, as does the button below it.
void balance(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (grid && label && box.icon() == QMessageBox::NoIcon) {
        if (QLayoutItem* indent = grid->itemAtPosition(0, 0); indent && indent->spacerItem()) {
            grid->removeItem(indent);
            delete indent;
        }
        grid->removeWidget(label);
        grid->addWidget(label, 0, 0, 1, grid->columnCount());
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
}

int showBox(const std::string& caption, const std::string& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    box.setFont(systemFont());
    balance(box);
    // The box settles its size as it shows; centre it then, before its loop runs.
    box.show();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->geometry().center());
        box.move(frame.topLeft());
    }
    return box.exec();
}

} // namespace

void ShowMessage(const std::string& text)
{
    showBox(Application->Title(), text, QMessageBox::NoIcon);
}

int MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons, int)
{
    showBox("Information", text, QMessageBox::Information);
    return mbOK;
}

std::function<void(int)> haltProcess = [](int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
};

void Halt(int exitCode)
{
    sendPendingAccessibilityReplies();
    Application->destroyForms();
    haltProcess(exitCode);
    std::_Exit(exitCode);
}
