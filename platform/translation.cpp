/*
 * Picks a translation for the system's UI languages, installs it and looks texts up through it.
 * installTranslation() loads the resource path that translationFor() returns; an empty path
 * installs nothing. Texts fetched through translate() before that call don't change afterwards.
 */
#include "platform/translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cctype>

std::string translationFor(const std::vector<std::string>& uiLanguages)
{
    for (const std::string& language : uiLanguages) {
        if (language == "C" || language == "POSIX")
            return {};
        const QLocale locale(QString::fromStdString(language));
        if (locale.language() == QLocale::English)
            return {};
        // A language that Qt does not know reads as C: the next one may be known.
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
            continue;
        // "sk_SK" would find games_sk_SK.qm first, then games_sk.qm.
        QString name = locale.name();
        // QLocale fills in a territory, so even a plain "de" starts as de_DE; when that and then
        // de have no file, no underscore is left to cut and the next language gets its turn.
        for (;;) {
            const QString path = QStringLiteral(":/i18n/games_%1.qm").arg(name);
            if (QFile::exists(path))
                return path.toStdString();
            const qsizetype cut = name.lastIndexOf(u'_');
            if (cut <= 0)
                break;
            name.truncate(cut);
        }
    }
    return {};
}

void installTranslation()
{
    std::vector<std::string> languages;
    for (const QString& language : QLocale::system().uiLanguages())
        languages.push_back(language.toStdString());
    const std::string path = translationFor(languages);
    if (path.empty())
        return;
    // Lives as long as the program: the application holds it only by pointer.
    static QTranslator translator;
    if (translator.load(QString::fromStdString(path)))
        QCoreApplication::installTranslator(&translator);
}

// With n of 0 or more, Qt picks the plural form for n and replaces %n in the text.
std::string translate(const char* context, const char* source, const char* comment, int n)
{
    return QCoreApplication::translate(context, source, comment, n).toStdString();
}

std::string formContext(const std::string& description)
{
    // "mines/main" gives "Mines"; without a slash find() returns npos and the whole string is
    // kept, while a leading slash gives an empty context.
    const std::string program = description.substr(0, description.find('/'));
    if (program.empty())
        return program;
    return char(std::toupper(static_cast<unsigned char>(program[0]))) + program.substr(1);
}
