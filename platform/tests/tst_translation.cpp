// The player's language: the translation the UI languages choose, and the phrases filled in.

#include "platform/tests/testkit.h"
#include "platform/translation.h"

#include <QTest>

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    // The first language that has a translation, unless English, the sources' own, or C comes
    // before it; as Qt reads them from LANGUAGE or the locale.
    void theUiLanguagesChooseTheTranslation_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("chosen");
        const QString sk = ":/i18n/games_sk.qm";
        QTest::newRow("Slovak") << QStringList{"sk"} << sk;
        QTest::newRow("Slovak of Slovakia") << QStringList{"sk-SK"} << sk;
        QTest::newRow("as the locale writes it") << QStringList{"sk_SK"} << sk;
        QTest::newRow("English first") << QStringList{"en-US", "sk-SK"} << "";
        QTest::newRow("English of Britain first") << QStringList{"en-GB", "sk"} << "";
        QTest::newRow("one with no translation, then Slovak") << QStringList{"de-DE", "sk"} << sk;
        QTest::newRow("an unknown one, then Slovak") << QStringList{"xx", "sk"} << sk;
        QTest::newRow("none but Czech") << QStringList{"cs-CZ"} << "";
        QTest::newRow("the C locale") << QStringList{"C", "sk"} << "";
        QTest::newRow("nothing") << QStringList{} << "";
    }

    void theUiLanguagesChooseTheTranslation()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, chosen);
        std::vector<std::string> list;
        for (const QString& l : languages)
            list.push_back(l.toStdString());
        QCOMPARE(QString::fromStdString(translationFor(list)), chosen);
    }

    void aPhraseIsFilledInOnePass_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("words");
        QTest::newRow("one") << "%1 to move" << QStringList{"X"} << "X to move";
        QTest::newRow("in the translation's order")
            << "stĺpce %2 až %1" << QStringList{"4", "6"} << "stĺpce 6 až 4";
        QTest::newRow("ten and more")
            << "%10 %1" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << "j a";
        QTest::newRow("a value that holds a marker")
            << "%1, %2" << QStringList{"%2", "b"} << "%2, b";
        QTest::newRow("a marker with no value stays") << "%1 %3" << QStringList{"a"} << "a %3";
        QTest::newRow("a lone percent") << "100% %1" << QStringList{"x"} << "100% x";
    }

    void aPhraseIsFilledInOnePass()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, values);
        QFETCH(QString, words);
        std::vector<std::string> v;
        for (const QString& s : values)
            v.push_back(s.toStdString());
        QCOMPARE(QString::fromStdString(filled(phrase.toStdString(), v)), words);
    }
};

GAME_TEST_MAIN(TranslationTest)
#include "tst_translation.moc"
