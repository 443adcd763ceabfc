// The Windows services against the system itself (run under Wine by the test command).
#include "platform/ansicodepage.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/pathlimit.h"
#include "platform/windows/win32text.h"
#include "platform/windows/windowsdesktop.h"
#include "platform/windows/windowsfilesystem.h"
#include "platform/windows/windowsshell.h"
#include "platform/windows/windowsshortcuts.h"
#include "platform/windows/windowsspecialfolders.h"
#include "platform/windows/windowssysteminfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <windows.h>

#include <shellapi.h>

using namespace pelmaris::platform;

namespace {

// A folder path longer than the classic 260-character limit, made level by level.
QString makeLongFolder(const QString &base)
{
    QString path = base;
    const QString level = QString(60, u'd');
    while (path.size() < 300) {
        path += u'\\' + level;
        if (!CreateDirectoryW(win32::systemPath(path).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return path;
}

// The file itself: Qt follows a .lnk to its target.
bool fileExists(const QString &path)
{
    return GetFileAttributesW(win32::systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

class TestWindowsBackend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void specialFoldersResolve()
    {
        WindowsSpecialFolders folders;
        for (SpecialFolder id :
             {SpecialFolder::Desktop, SpecialFolder::Programs, SpecialFolder::Startup,
              SpecialFolder::SendTo, SpecialFolder::AppData}) {
            const QString path = folders.path(id);
            QVERIFY2(QDir::isAbsolutePath(path), qPrintable(path));
            QVERIFY2(!path.endsWith(u'\\'), qPrintable(path));
        }
        QVERIFY(folders.path(SpecialFolder::AppData) != folders.path(SpecialFolder::Desktop));
        WindowsSystemInfo system;
        QVERIFY(system.memoryLoad() >= 0 && system.memoryLoad() <= 100);
        QVERIFY(!system.workArea().isEmpty());
        QVERIFY(system.executablePath().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive));
        QVERIFY(QFileInfo(system.tempPath()).isDir());
    }

    void shellLinkRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = QDir::toNativeSeparators(dir.filePath(QStringLiteral("目標.exe")));
        QVERIFY(writeSmallFile(target));
        WindowsShortcuts shortcuts;
        QCOMPARE(shortcuts.extension(), QStringLiteral(".lnk"));
        // The folder is missing: saving creates it.
        const QString link = dir.filePath(QStringLiteral("sub/Pelmaris.lnk"));
        auto shortcut = shortcuts.create(ShortcutKind::Program);
        QCOMPARE(shortcut->setPath(target), 0);
        QCOMPARE(shortcut->setArguments(QStringLiteral("-x")), 0);
        QCOMPARE(shortcut->setWorkingDirectory(QDir::toNativeSeparators(dir.path())), 0);
        QCOMPARE(shortcut->setDescription(QStringLiteral("画像の一覧")), 0);
        QCOMPARE(shortcut->save(link), 0);
        QVERIFY(fileExists(link));

        WindowsShell shell;
        QCOMPARE(QFileInfo(shell.shortcutTarget(link)).canonicalFilePath(),
                 QFileInfo(target).canonicalFilePath());
        // A target that is gone is still what the link names; the link itself stays.
        QVERIFY(QFile::remove(target));
        QCOMPARE(QDir::toNativeSeparators(shell.shortcutTarget(link)).toLower(), target.toLower());
        QVERIFY(fileExists(link));
        // No link at all: the path itself.
        const QString notALink = dir.filePath(QStringLiteral("broken.lnk"));
        QVERIFY(writeWholeFile(notALink, "not a shell link"));
        QCOMPARE(shell.shortcutTarget(notALink), notALink);
        const QString plain = dir.filePath(QStringLiteral("a.jpg"));
        QCOMPARE(shell.shortcutTarget(plain), plain);
    }

    void fileGoesToRecycleBin()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("捨てる.jpg")));
        QVERIFY(writeSmallFile(file));
        WindowsShell shell;
        ShellError error;
        QVERIFY2(shell.moveToTrash(file, &error), qPrintable(error.text));
        QVERIFY(!QFileInfo::exists(file));
        // Nothing there: the shell's "not found", and nothing else touched.
        QVERIFY(!shell.moveToTrash(file, &error));
        QCOMPARE(error.code, int(ShellError::NotFound));
    }

    void settingsInAnsiCodePage()
    {
        if (GetACP() != 932)
            QSKIP("needs the Japanese ANSI code page (run with LANG=ja_JP.UTF-8)");
        // "[Settings]\r\nFolder=C:\写真\r\n" in CP932: 写 = 8e ca, 真 = 90 5e (a trail byte
        // that is also '^' in ASCII).
        const QByteArray cp932("[Settings]\r\nFolder=C:\\\x8e\xca\x90\x5e\r\n");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pelmaris.ini"));
        QVERIFY(writeWholeFile(path, cp932));
        IniFile ini = IniFile::load(path);
        QCOMPARE(ini.readString(QStringLiteral("Settings"), QStringLiteral("Folder"), {}),
                 QStringLiteral("C:\\写真"));
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("Name"), QStringLiteral("表示"));
        QVERIFY(ini.save(path));
        const ReadResult back = readRegularFile(path, 1 << 20);
        QCOMPARE(back.status, ReadStatus::Ok);
        // Still CP932, the old line byte for byte; 表 = 95 5c (trail byte '\').
        QVERIFY(back.bytes.startsWith(cp932));
        QVERIFY(back.bytes.contains("Name=\x95\x5c\x8e\xa6\r\n"));

        // A new file, and one that was ASCII, are written in the code page too (not in
        // UTF-8, which the maker's other programs would read garbled); a value the code
        // page cannot hold makes the file UTF-8 with a byte-order mark, other sections'
        // lines kept as text.
        const QString fresh = dir.filePath(QStringLiteral("new.ini"));
        IniFile created = IniFile::load(fresh);
        created.writeString(QStringLiteral("OPTION"), QStringLiteral("CurrentDir"),
                            QStringLiteral("Z:\\写真 フォルダ\\"));
        QVERIFY(created.save(fresh));
        QCOMPARE(readRegularFile(fresh, 1 << 20).bytes,
                 QByteArray("[OPTION]\r\nCurrentDir=Z:\\\x8e\xca\x90\x5e \x83\x74\x83\x48\x83"
                            "\x8b\x83\x5f\\\r\n\r\n"));
        const QString ascii = dir.filePath(QStringLiteral("ascii.ini"));
        QVERIFY(writeWholeFile(ascii, "[PROGRAM]\r\nName=Pelmaris.exe\r\n"));
        IniFile wasAscii = IniFile::load(ascii);
        wasAscii.writeString(QStringLiteral("PROGRAM"), QStringLiteral("Path"),
                             QStringLiteral("C:\\写真\\"));
        QVERIFY(wasAscii.save(ascii));
        QVERIFY(readRegularFile(ascii, 1 << 20).bytes.contains("Path=C:\\\x8e\xca\x90\x5e\\\r\n"));
        const QString utf8 = dir.filePath(QStringLiteral("utf8.ini"));
        QVERIFY(
            writeWholeFile(utf8, QStringLiteral("[Other]\r\nKept=表示\r\n[PROGRAM]\r\n").toUtf8()));
        IniFile wasUtf8 = IniFile::load(utf8);
        wasUtf8.writeString(QStringLiteral("PROGRAM"), QStringLiteral("Path"),
                            QStringLiteral("C:\\写真\\"));
        QVERIFY(wasUtf8.save(utf8));
        const QByteArray rewritten = readRegularFile(utf8, 1 << 20).bytes;
        QVERIFY2(rewritten.startsWith("[Other]\r\nKept=\x95\x5c\x8e\xa6\r\n"),
                 rewritten.constData());
        wasUtf8.writeString(QStringLiteral("PROGRAM"), QStringLiteral("Path"),
                            QStringLiteral("C:\\사진\\"));
        QVERIFY(wasUtf8.save(utf8));
        QVERIFY(readRegularFile(utf8, 1 << 20).bytes.startsWith("\xEF\xBB\xBF[Other]"));
        const IniFile back2 = IniFile::load(utf8);
        QCOMPARE(back2.readString(QStringLiteral("Other"), QStringLiteral("Kept"), {}),
                 QStringLiteral("表示"));
        QCOMPARE(back2.readString(QStringLiteral("PROGRAM"), QStringLiteral("Path"), {}),
                 QStringLiteral("C:\\사진\\"));

        bool exact = true;
        QCOMPARE(encodeAnsiCodePage(QStringLiteral("写真"), &exact),
                 QByteArray("\x8e\xca\x90\x5e"));
        QVERIFY(exact);
        // Hangul is outside CP932: reported as lost, not replaced by a look-alike silently.
        encodeAnsiCodePage(QStringLiteral("사진"), &exact);
        QVERIFY(!exact);
    }

    void browserFromRegistry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::newRow("quoted")
            << QStringLiteral("\"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe\" "
                              "--single-argument %1")
            << QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe");
        QTest::newRow("unquoted with blanks")
            << QStringLiteral("C:\\Program Files (x86)\\Microsoft\\Edge\\msedge.exe -- %1")
            << QStringLiteral("C:\\Program Files (x86)\\Microsoft\\Edge\\msedge.exe");
        QTest::newRow("bare") << QStringLiteral("C:\\b\\browser.exe")
                              << QStringLiteral("C:\\b\\browser.exe");
    }
    void browserFromRegistry()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        // A scratch key of the current user's hive stands in for SOFTWARE.
        const QString root = QStringLiteral("Software\\PelmarisTest-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces);
        const std::wstring key = win32::wide(
            root +
            QStringLiteral("\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command"));
        const std::wstring value = win32::wide(command);
        QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                 DWORD((value.size() + 1) * sizeof(wchar_t))),
                 LONG(ERROR_SUCCESS));
        const QString found = registeredBrowser(QStringLiteral("Google Chrome"), root);
        const QString missing = registeredBrowser(QStringLiteral("Microsoft Edge"), root);
        RegDeleteTreeW(HKEY_CURRENT_USER, win32::wide(root).c_str());
        QCOMPARE(found, program);
        QVERIFY(missing.isEmpty());
    }

    // Windows limits paths in UTF-16 units: a Japanese path is not three times as long
    // as it looks, as its UTF-8 bytes would make it.
    void handOverLimitCountsCharacters()
    {
        const QString japanese = QStringLiteral("C:\\") + QString(200, QChar(0x5199)) + u'\\';
        QCOMPARE(handOverLength(japanese), japanese.size());
        QVERIFY(handOverLength(japanese) <= handOverLimit());
        QCOMPARE(handOverLimit(), qsizetype(MAX_PATH - 1));
        QVERIFY(handOverLength(japanese + QString(60, u'a')) > handOverLimit());
        QCOMPARE(handOverUnit(), QStringLiteral("文字"));
    }

    void longPathsAndWideNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = makeLongFolder(QDir::toNativeSeparators(dir.path()));
        QVERIFY(!folder.isEmpty());
        // Outside any ANSI code page: Hangul, an emoji (a surrogate pair).
        const QString name = QStringLiteral("写真_사진_\U0001F600.jpg");
        const QString file = folder + u'\\' + name;
        QVERIFY(file.size() > MAX_PATH);
        QString error;
        QVERIFY2(writeWholeFile(file, "picture", &error), qPrintable(error));
        QVERIFY2(writeWholeFile(file, "picture2", &error), qPrintable(error));
        const ReadResult read = readRegularFile(file, 100);
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.bytes, QByteArray("picture2"));
        QCOMPARE(readRegularFile(folder, 100).status, ReadStatus::NotRegular);
        QCOMPARE(readRegularFile(folder + QStringLiteral("\\none"), 100).status,
                 ReadStatus::Missing);

        WindowsFileSystem fs;
        const FolderHandle handle = fs.openFolder(folder);
        QVERIFY(handle != kNoFolder);
        FolderListing listing;
        QVERIFY(fs.readFolder(handle, listing, false));
        fs.closeFolder(handle);
        QCOMPARE(int(listing.entries.size()), 1);
        QCOMPARE(listing.name(listing.entries[0]).toString(), name);
        QCOMPARE(listing.entries[0].kind, EntryKind::File);

        const OpenedFile opened = fs.openRegularFile(file);
        QCOMPARE(opened.status, ReadStatus::Ok);
        QCOMPARE(opened.size, 8);
        QCOMPARE(opened.file->readAll(), QByteArray("picture2"));
        QVERIFY(fs.pathInfo(folder).isFolder);

        // The walk's own step, from a parent to a sub-folder named by the listing.
        const QString parent = folder.left(folder.lastIndexOf(u'\\'));
        const FolderHandle up = fs.openFolder(parent);
        FolderListing above;
        QVERIFY(fs.readFolder(up, above, true));
        QCOMPARE(int(above.entries.size()), 1);
        const FolderHandle down = fs.openSubfolder(up, above.nativeName(above.entries[0]));
        QVERIFY(down != kNoFolder);
        fs.closeFolder(down);
        fs.closeFolder(up);
    }

    // Explorer and the file's properties show the program's icon and version.
    void programHasIconAndVersion()
    {
        const std::wstring exe = win32::wide(
            QStringLiteral("Z:") + QDir::toNativeSeparators(QString::fromUtf8(PELMARIS_PROGRAM)));
        QVERIFY(ExtractIconExW(exe.c_str(), -1, nullptr, nullptr, 0) >= 1);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
        QVERIFY(size > 0);
        QByteArray info(int(size), '\0');
        QVERIFY(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        QVERIFY(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
        const QString version = QStringLiteral("%1.%2.%3.%4")
                                    .arg(HIWORD(fixed->dwFileVersionMS))
                                    .arg(LOWORD(fixed->dwFileVersionMS))
                                    .arg(HIWORD(fixed->dwFileVersionLS))
                                    .arg(LOWORD(fixed->dwFileVersionLS));
        QCOMPARE(version, QString::fromUtf8(PELMARIS_VERSION));
        wchar_t *text = nullptr;
        QVERIFY(VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\ProductName",
                               reinterpret_cast<void **>(&text), &length));
        QCOMPARE(win32::fromWide(text), QStringLiteral("ペルマリス"));
    }

    // The temporary folder however long TMP is, and in its long form.
    void tempPathLongAndUnshortened()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = makeLongFolder(QDir::toNativeSeparators(dir.path()));
        QVERIFY(folder.size() > MAX_PATH);
        wchar_t previous[32768] = {};
        const DWORD had = GetEnvironmentVariableW(L"TMP", previous, 32768);
        QVERIFY(SetEnvironmentVariableW(L"TMP", win32::wide(folder).c_str()));
        const QString longOne = WindowsSystemInfo().tempPath();
        const QString named =
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("長い名前のフォルダ")));
        QVERIFY(QDir().mkpath(named));
        wchar_t shortName[MAX_PATH + 1] = {};
        GetShortPathNameW(win32::wide(named).c_str(), shortName, MAX_PATH + 1);
        SetEnvironmentVariableW(L"TMP", shortName);
        const QString lengthened = WindowsSystemInfo().tempPath();
        QVERIFY(SetEnvironmentVariableW(L"TMP", win32::wide(folder).c_str()));
        const DWORD needed = GetTempPathW(0, nullptr);
        SetEnvironmentVariableW(L"TMP", had ? previous : nullptr);
        // Where the system takes so long a TMP at all, all of it (Wine gives a folder of
        // its own instead).
        if (needed > MAX_PATH + 1)
            QCOMPARE(longOne, folder);
        QVERIFY(!longOne.isEmpty());
        QCOMPARE(lengthened.toLower(), named.toLower());
    }

    // The records handed to the system: the flash of a window in the background (caption
    // and taskbar button until it comes to the front) and the open-with chooser's
    // request (run the chosen program, nothing more). What Wine does with them cannot be
    // seen here.
    void systemRecords()
    {
        const FLASHWINFO flash = attentionFlash(nullptr);
        QCOMPARE(flash.cbSize, UINT(sizeof(FLASHWINFO)));
        QCOMPARE(flash.dwFlags, DWORD(15)); // FLASHW_ALL | FLASHW_TIMERNOFG
        QCOMPARE(flash.uCount, UINT(10));
        QCOMPARE(flash.dwTimeout, DWORD(500));
        QCOMPARE(openWithRequest(L"C:\\a.jpg").oaifInFlags, OPEN_AS_INFO_FLAGS(OAIF_EXEC));
    }

    // Progress belongs on the main window's button, whichever window is active.
    void taskbarProgressOnTheMainWindow()
    {
        QMainWindow main;
        QWidget viewer;
        main.show();
        viewer.show();
        viewer.activateWindow();
        QApplication::setActiveWindow(&viewer);
        QCOMPARE(taskbarWindow(), &main);
    }

    // A drive whose name the shell is slow to give does not hold the tree up.
    void driveNamesOffTheWindowThread()
    {
        const Qt::HANDLE window = QThread::currentThreadId();
        QElapsedTimer clock;
        clock.start();
        const QStringList labels = labelsOffThread(
            {QStringLiteral("C:\\"), QStringLiteral("N:\\")},
            [window](const QString &drive) {
                if (QThread::currentThreadId() == window)
                    return QStringLiteral("on the window's thread");
                if (drive.startsWith(u'N'))
                    QThread::sleep(3);
                return QStringLiteral("Local (%1)").arg(drive.left(2));
            },
            std::chrono::milliseconds(500));
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(labels, (QStringList{QStringLiteral("Local (C:)"), QString()}));
    }

    void driveIconRoots_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::newRow("drive") << QStringLiteral("C:/pics/a.jpg") << QStringLiteral("C:\\");
        QTest::newRow("share") << QStringLiteral("\\\\server\\share\\pics\\a.jpg")
                               << QStringLiteral("\\\\server\\share\\");
    }
    void driveIconRoots()
    {
        QFETCH(QString, path);
        QTEST(driveIconRoot(path), "root");
    }

    // The detail view's type icons are the shell's. (A shortcut's target is read with its
    // environment variables expanded; Wine's shell link takes a "%SystemRoot%\…" target
    // for a relative path when it is set, so that cannot be shown here.)
    void fileTypeIconsFromTheShell()
    {
        QVERIFY(!WindowsShell().fileTypeIcon(QStringLiteral("C:\\a.jpg")).isNull());
    }

    // Run with the windows plugin under an X server (and a scale factor): what only a
    // real window shows.
    void workAreaInQtPixels()
    {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            QSKIP("needs the windows plugin");
        QCOMPARE(WindowsSystemInfo().workArea().size(),
                 QGuiApplication::primaryScreen()->availableGeometry().size());
    }

    void closeCommandGreyed()
    {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            QSKIP("needs the windows plugin");
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const HWND hwnd = reinterpret_cast<HWND>(window.winId());
        const auto greyed = [hwnd] {
            return (GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) !=
                   0;
        };
        WindowsDesktop desktop;
        desktop.setCloseEnabled(&window, false);
        QVERIFY(greyed());
        QTest::qWait(200); // Qt's own handling of the window must not undo it
        QVERIFY(greyed());
        desktop.setCloseEnabled(&window, true);
        QVERIFY(!greyed());
    }

private:
    static bool writeSmallFile(const QString &path) { return writeWholeFile(path, "x"); }
};

QTEST_MAIN(TestWindowsBackend)
#include "tst_windowsbackend.moc"
