#include "application.h"

#include "desktop.h"
#include "fonts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <cstdio>
#include <cstdlib>

namespace {
TApplication theApplication;
}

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
    if (!QApplication::instance())
        m_app = std::make_unique<QApplication>(argc, argv);
    installFontSubstitutes();
    m_title = titleFromFileName(argc > 0 ? argv[0] : "");
    QApplication::setApplicationName(QString::fromStdString(m_title));
    applyDesktopIdentity(m_title);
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

int TApplication::Run()
{
    if (m_forms.empty())
        return 0;
    m_forms.front()->show();
    QApplication::exec();
    Shutdown();
    return 0;
}

void TApplication::Shutdown()
{
    destroyForms();
    m_app.reset();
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
    Application->destroyForms();
    haltProcess(exitCode);
    std::_Exit(exitCode);
}
