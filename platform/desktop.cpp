/*
 * Gives the running program its application id and its window icon.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

std::string desktopId(const std::string& title)
{
    // Only the case changes: "My Game" gives the prefix, a dot and "my game".
    return GAMES_APP_ID_PREFIX "." + QString::fromStdString(title).toLower().toStdString();
}

void applyDesktopIdentity(const std::string& title)
{
    // A Wayland compositor matches the window to its launcher by this name.
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktopId(title)));
    QIcon icon;
    const QDir icons(QStringLiteral(":/icon"));
    for (const QString& file : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(file));
    // With no embedded icon files, the application's window icon stays as it was.
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}
