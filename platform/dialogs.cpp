#include "platform/dialogs.h"

#include "platform/application.h" // ShowMessage is captioned with the application's title
#include "platform/fonts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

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
    // What a screen reader reads of the box, its text once. Orca 48 skips a text of fewer than
    // three words unless it is the description too. Orca 43 and 48 (with Qt 6.4 and 6.8) read a
    // label that labels nothing besides the description, so there the label labels the box; Orca
    // 51 (with Qt 6.11) would read such a label as the box's name, before the description.
    box.setAccessibleDescription(box.text());
#if QT_VERSION < QT_VERSION_CHECK(6, 11, 0)
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label"))
        label->setBuddy(&box);
#endif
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
