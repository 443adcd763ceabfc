// What the program hands to Windows, under Wine: programs by their full path and never
// from the current folder, paths with the system's delimiters and quoted by its rules,
// the path helpers' folders, and shell shortcuts taken as the files they are.
#include "app/pelmarisform.h"
#include "app/programentry.h"
#include "fakeservices.h"
#include "listio/clipboardlist.h"
#include "platform/commandline.h"
#include "platform/systemservices.h"
#include "platform/windows/win32text.h"
#include "platform/windows/windowsfilesystem.h"
#include "platform/windows/windowsshell.h"
#include "platform/windows/windowsshortcuts.h"
#include "scan/scancontroller.h"
#include "shell/fileactions.h"
#include "shell/shortcutregistration.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <windows.h>

#include <shellapi.h>

using namespace pelmaris;
using platform::win32::wide;

namespace {

QString systemFolder()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    return platform::win32::fromWide(buffer, GetSystemDirectoryW(buffer, MAX_PATH + 1));
}

// The argument recorder, built beside the test.
QString recorder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/argrecorder.exe"));
}

// What the recorder got, once it has written it.
QStringList recorded(const QString &file)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(file); }, 20000))
        return {QStringLiteral("(the program was not started)")};
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    lines.removeLast();
    f.close();
    QFile::remove(file);
    return lines;
}

bool makeLink(const QString &link, const QString &target)
{
    platform::WindowsShortcuts shortcuts;
    auto shortcut = shortcuts.create(platform::ShortcutKind::Program);
    return shortcut->setPath(target) == 0 && shortcut->save(link) == 0;
}

} // namespace

class TestWindowsShellPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(recorder()), qPrintable(recorder()));
        QVERIFY(m_dir.isValid());
        qputenv("PELMARIS_ARGUMENTS_FILE",
                QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("arguments.txt"))).toUtf8());
    }

    // A program planted in the current folder (a shortcut's working folder is the
    // temporary folder) is never the one started.
    void programsByTheirFullPath()
    {
        QTemporaryDir planted;
        QVERIFY(planted.isValid());
        for (const char *name : {"notepad.exe", "mspaint.exe", "explorer.exe"})
            QVERIFY(QFile::copy(recorder(), planted.filePath(QLatin1String(name))));
        QVERIFY(QDir::setCurrent(planted.path()));

        platform::WindowsShell shell;
        QCOMPARE(shell.textEditorProgram().toLower(),
                 (systemFolder() + QStringLiteral("\\notepad.exe")).toLower());
        QVERIFY(QFile::exists(shell.textEditorProgram()));
        QVERIFY(QDir::isAbsolutePath(platform::explorerProgram()));
        QVERIFY(!platform::explorerProgram().startsWith(QDir::toNativeSeparators(planted.path())));
        // Wine has no paint program: none is named rather than one looked up by name.
        const QString paint = shell.paintProgram();
        QVERIFY2(paint.isEmpty() || QDir::isAbsolutePath(paint), qPrintable(paint));

        // The App Paths entry, with its variables expanded.
        const QString root = QStringLiteral("Software\\PelmarisTest-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces);
        const std::wstring key =
            wide(root + QStringLiteral("\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
                                       "mspaint.exe"));
        const std::wstring value = L"\"%SystemRoot%\\system32\\notepad.exe\"";
        QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_EXPAND_SZ,
                                 value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t))),
                 LONG(ERROR_SUCCESS));
        const QString registered = platform::appPathsProgram(QStringLiteral("mspaint.exe"), root);
        RegDeleteTreeW(HKEY_CURRENT_USER, wide(root).c_str());
        QCOMPARE(registered.toLower(),
                 (systemFolder() + QStringLiteral("\\notepad.exe")).toLower());

        // A relative launch parameter still names its folder once the process has left
        // the folder it was started in.
        QVERIFY(QDir(planted.path()).mkdir(QStringLiteral("写真")));
        const QStringList parameters =
            app::launchParameters({QStringLiteral("写真"), QStringLiteral("nothing")});
        platform::settleWorkingFolder();
        QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()).toLower(), systemFolder().toLower());
        QCOMPARE(parameters.at(0),
                 QDir::toNativeSeparators(planted.filePath(QStringLiteral("写真"))));
        QVERIFY(QFileInfo(parameters.at(0)).isDir());
        QCOMPARE(parameters.at(1), QStringLiteral("nothing"));
    }

    // The system's own splitting of a command line gives each argument back whole.
    void argumentsSplitBack_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("drive root") << QStringLiteral("D:\\");
        QTest::newRow("folder with blank and delimiter") << QStringLiteral("C:\\写真 フォルダ\\");
        QTest::newRow("share root") << QStringLiteral("\\\\server\\share\\");
        QTest::newRow("backslashes inside") << QStringLiteral("C:\\a\\\\b");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"");
        QTest::newRow("backslash before quote") << QStringLiteral("a\\\"b");
        QTest::newRow("empty") << QString();
    }
    void argumentsSplitBack()
    {
        QFETCH(QString, argument);
        int count = 0;
        const std::wstring line = wide(QStringLiteral("program.exe ") +
                                       platform::quoteArgument(argument) + QStringLiteral(" x"));
        LPWSTR *split = CommandLineToArgvW(line.c_str(), &count);
        QVERIFY(split);
        const QStringList arguments = [&] {
            QStringList out;
            for (int i = 1; i < count; ++i)
                out << platform::win32::fromWide(split[i]);
            return out;
        }();
        LocalFree(split);
        QCOMPARE(arguments, (QStringList{argument, QStringLiteral("x")}));
    }

    // Paths reach other programs with backslashes, one argument each, a drive root whole.
    void programsGetSystemPaths()
    {
        const QString folder = m_dir.filePath(QStringLiteral("写真 フォルダ"));
        QVERIFY(QDir().mkpath(folder));
        const QString picture = folder + QStringLiteral("/a b.jpg"); // as Qt spells it
        QVERIFY(testfiles::writeFile(picture, "jpeg"));
        const QString arguments = m_dir.filePath(QStringLiteral("arguments.txt"));

        fakes::FakePlatform fake;
        platform::WindowsShell shell;
        platform::Services services = fake.services();
        services.shell = &shell;
        shell::FileActions actions(services);
        const platform::Outcome sent = actions.sendTo(picture, recorder());
        QVERIFY2(sent.ok(), qPrintable(sent.text()));
        QCOMPARE(recorded(arguments), QStringList{QDir::toNativeSeparators(picture)});

        // The folder list's SendTo: a drive root arrives as itself, not as D:".
        const auto call = listio::sendToCall(QStringLiteral("C:/"), recorder());
        QVERIFY(call);
        platform::ShellError error;
        QVERIFY2(shell.startDetached(call->program, call->parameters, &error),
                 qPrintable(error.text));
        QCOMPARE(recorded(arguments), QStringList{QStringLiteral("C:\\")});
    }

    // "ファイルのフォルダを開く" on a file gone since the scan opens its folder;
    // "エクスプローラで開く" selects the row's file in the tree's folder.
    void folderCommandsKnowTheDelimiter()
    {
        fakes::FakePlatform fake;
        shell::FileActions actions(fake.services());
        const QString folder = QDir::toNativeSeparators(m_dir.path());
        const QString gone = folder + QStringLiteral("\\gone.jpg");
        QVERIFY(actions.showInFolder(gone).ok());
        QCOMPARE(fake.shell.calls.size(), 1);
        QCOMPARE(fake.shell.calls.at(0).kind, QStringLiteral("open"));
        QCOMPARE(fake.shell.calls.at(0).target, folder + u'\\');

        const QString file = folder + QStringLiteral("\\here.jpg");
        QVERIFY(testfiles::writeFile(file, "jpeg"));
        fake.shell.calls.clear();
        QVERIFY(actions.openTreeFolder(folder, file).ok());
        QCOMPARE(fake.shell.calls.size(), 1);
        QCOMPARE(fake.shell.calls.at(0).kind, QStringLiteral("showItem"));
        QCOMPARE(fake.shell.calls.at(0).target, file);
    }

    // A shell shortcut is a file: a folder's shortcut as the launch parameter scans the
    // folder that holds it, and the program's own shortcut whose target has moved is
    // there to be updated.
    void shortcutFilesAreFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString holder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("置き場")));
        const QString photos = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Photos")));
        QVERIFY(QDir().mkpath(holder) && QDir().mkpath(photos));
        const QString link = holder + QStringLiteral("\\Photos.lnk");
        QVERIFY(makeLink(link, photos));
        platform::WindowsFileSystem fs;
        QVERIFY(fs.pathInfo(link).isFile);
        QVERIFY(!fs.pathInfo(link).isFolder);

        {
            fakes::FakePlatform fake;
            app::TPelmarisForm form(fake.services(), {link});
            form.show();
            QTRY_COMPARE_WITH_TIMEOUT(form.state().DblClickPath1, holder, 20000);
            QVERIFY(fake.dialogs.texts(QStringLiteral("centered")).isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!form.Scanner->isBusy(), 20000);
        }

        fakes::FakePlatform fake;
        platform::WindowsShortcuts shortcuts;
        platform::Services services = fake.services();
        services.shortcuts = &shortcuts;
        fake.system.exe =
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("new/Pelmaris.exe")));
        const QString sendTo = fake.folders.pathToCreateIn(platform::SpecialFolder::SendTo);
        const QString own = QDir::toNativeSeparators(sendTo + QStringLiteral("/ペルマリス.lnk"));
        QVERIFY(makeLink(
            own, QDir::toNativeSeparators(dir.filePath(QStringLiteral("old/Pelmaris.exe")))));
        const auto plan = shell::ShortcutRegistration(services).plan(shell::ShortcutPlace::SendTo);
        QVERIFY(plan);
        QCOMPARE(QDir::toNativeSeparators(plan->file), own);
        QVERIFY(plan->exists);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestWindowsShellPaths)
#include "tst_windowsshellpaths.moc"
