#include "application.h"

#include "desktop.h"
#include "fonts.h"

#include <QAbstractButton>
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

int showBox(const std::string& caption, const std::string& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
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
