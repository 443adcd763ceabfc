#include "app/commandlineanswers.h"

#include "platform/programinfo.h"

#include <QTest>

using pelmaris::app::commandLineAnswer;
using pelmaris::app::prefersJapanese;

class TestCommandLineAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void language_data();
    void language();
};

void TestCommandLineAnswers::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("japanese");
    // The answer's first line; empty when the window is to start.
    QTest::addColumn<QString>("firstLine");

    const QString version = QStringLiteral("Pelmaris ") + pelmaris::program::VersionLabel +
                            QStringLiteral(" (") + pelmaris::program::FileVersion + u')';
    QTest::newRow("help") << QStringList{"--help"} << false << "Usage: pelmaris [FOLDER | FILE]";
    QTest::newRow("help in Japanese")
        << QStringList{"--help"} << true << "使い方: pelmaris [フォルダ | ファイル]";
    QTest::newRow("version") << QStringList{"--version"} << false << version;
    QTest::newRow("version, whatever follows")
        << QStringList{"--version", "/some/folder"} << true << version;
    // Only the first argument counts; anything else is a path to open.
    QTest::newRow("no arguments") << QStringList{} << false << "";
    QTest::newRow("a folder") << QStringList{"/home/u/写真"} << false << "";
    QTest::newRow("help after a folder") << QStringList{"/home/u", "--help"} << false << "";
    QTest::newRow("other spelling") << QStringList{"--HELP"} << false << "";
    QTest::newRow("short form") << QStringList{"-h"} << false << "";
    QTest::newRow("a folder so named") << QStringList{"./--help"} << false << "";
    QTest::newRow("empty argument") << QStringList{""} << false << "";
}

void TestCommandLineAnswers::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, japanese);
    QFETCH(QString, firstLine);
    const std::optional<QString> answer =
        commandLineAnswer(arguments, QStringLiteral("pelmaris"), japanese);
    if (firstLine.isEmpty()) {
        QVERIFY(!answer);
        return;
    }
    QVERIFY(answer);
    QVERIFY(answer->endsWith(u'\n'));
    QCOMPARE(answer->section(u'\n', 0, 0), firstLine);
    if (arguments.first() == QLatin1String("--help")) {
        // Both requests are told of, under the name the user typed.
        QVERIFY(answer->contains(QLatin1String("pelmaris --help | --version")));
        QCOMPARE(commandLineAnswer(arguments, QStringLiteral("Pelmaris"), japanese)
                     ->section(u'\n', 0, 0),
                 QString(firstLine).replace(QLatin1String("pelmaris"), QLatin1String("Pelmaris")));
    }
}

void TestCommandLineAnswers::language_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<bool>("japanese");
    QTest::newRow("Japanese") << QStringList{"ja-JP", "ja"} << true;
    QTest::newRow("bare ja") << QStringList{"ja"} << true;
    QTest::newRow("English") << QStringList{"en-US", "en"} << false;
    QTest::newRow("Japanese second") << QStringList{"en-GB", "ja-JP"} << false;
    QTest::newRow("C locale") << QStringList{"C"} << false;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("other ja prefix") << QStringList{"jam"} << false;
}

void TestCommandLineAnswers::language()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(bool, japanese);
    QCOMPARE(prefersJapanese(uiLanguages), japanese);
}

QTEST_GUILESS_MAIN(TestCommandLineAnswers)
#include "tst_commandlineanswers.moc"
