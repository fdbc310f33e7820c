// The player's language: the translation that the UI languages choose.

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
};

GAME_TEST_MAIN(TranslationTest)
#include "tst_translation.moc"
