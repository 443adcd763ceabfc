#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace pelmaris::platform;

class TestTempFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void namesShareOneStem();
    void namesAreTheUsersAlone();
    void privateFolderWhateverHasItsName_data();
    void privateFolderWhateverHasItsName();
    void neverThroughALink();
    void scrubOverwritesBeforeRemoving();
    void scrubOpensOnlyRegularFiles();
    void unusableFolderReportsError();
};

void TestTempFiles::namesShareOneStem()
{
    QTemporaryDir dir;
    TempFileNames a;
    TempFileNames b;
    QString error;
    QVERIFY2(makeTempFileNames(dir.path(), &a, &error), qPrintable(error));
    QVERIFY2(makeTempFileNames(dir.path(), &b, &error), qPrintable(error));

    const QString base = a.html.chopped(5);
    QVERIFY(QFileInfo(base).fileName().startsWith(QStringLiteral("tmp")));
    // Both runs' pages lie in the one folder of this user.
    const QString folder = QFileInfo(a.html).absolutePath();
    QCOMPARE(QFileInfo(b.html).absolutePath(), folder);
    QCOMPARE(QFileInfo(folder).absolutePath(), QDir(dir.path()).absolutePath());
    QCOMPARE(a.ico, base + QStringLiteral(".ico"));
    QCOMPARE(a.icon, base + QStringLiteral(".icon"));
    QVERIFY(a.html != b.html);
    // Only the empty page files remain; the first unique file is gone.
    QCOMPARE(QFileInfo(a.html).size(), 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A folder only this user can enter: the folder itself, the user's, no access for others.
bool isClosedFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

// The page lists the user's pictures: nobody else may read it, nor even see its name,
// whatever the umask.
void TestTempFiles::namesAreTheUsersAlone()
{
    QTemporaryDir dir;
    const mode_t umask = ::umask(0);
    TempFileNames names;
    QString error;
    const bool made = makeTempFileNames(dir.path(), &names, &error);
    ::umask(umask);
    QVERIFY2(made, qPrintable(error));
    const QString folder = QFileInfo(names.html).absolutePath();
    QCOMPARE(folder, QDir(dir.path()).filePath(QStringLiteral("pelmaris-%1").arg(::geteuid())));
    QCOMPARE(privateTempFolder(dir.path()), folder);
    QVERIFY(isClosedFolder(folder));
    QCOMPARE(modeOf(names.html) & 07777, mode_t(0600));
    QVERIFY(createFileExclusively(names.ico));
    QCOMPARE(modeOf(names.ico) & 07777, mode_t(0600));
}

void TestTempFiles::privateFolderWhateverHasItsName_data()
{
    QTest::addColumn<QString>("kind");
    // Whether the usual folder is still the one used.
    QTest::addColumn<bool>("usual");
    QTest::newRow("the user's own, opened to others") << "open folder" << true;
    QTest::newRow("a link to a folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("another user's folder") << "foreign folder" << false;
}

void TestTempFiles::privateFolderWhateverHasItsName()
{
    QFETCH(QString, kind);
    QFETCH(bool, usual);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("pelmaris-%1").arg(::geteuid()));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QByteArray encoded = QFile::encodeName(name);
    if (kind == "open folder") {
        QCOMPARE(::mkdir(encoded.constData(), 0777), 0);
        QCOMPARE(::chmod(encoded.constData(), 0777), 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link(elsewhere, name));
    } else if (kind == "file") {
        QVERIFY(createFileExclusively(name));
    } else {
        if (::geteuid() != 0)
            QSKIP("only the superuser can give a folder to another user");
        QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
        QCOMPARE(::chown(encoded.constData(), 65534, 65534), 0);
    }

    TempFileNames names;
    QString error;
    QVERIFY2(makeTempFileNames(dir.path(), &names, &error), qPrintable(error));
    const QString folder = QFileInfo(names.html).absolutePath();
    QVERIFY(isClosedFolder(folder));
    QCOMPARE(folder == name, usual);
    if (!usual)
        QVERIFY(QFileInfo(folder).fileName().startsWith(QFileInfo(name).fileName() + u'-'));
    // Nothing went through the link.
    QVERIFY(QDir(elsewhere).isEmpty());
}

void TestTempFiles::neverThroughALink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("victim"));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    const QString toFile = dir.filePath(QStringLiteral("tofile"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    QVERIFY(QFile::link(target, toFile));

    QString error;
    QVERIFY(!createFileExclusively(dangling, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    QVERIFY(!createFileExclusively(toFile, &error));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
}

void TestTempFiles::scrubOverwritesBeforeRemoving()
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString second = dir.filePath(QStringLiteral("second-name"));
    const QByteArray content = "<p>/home/someone/写真/a.jpg</p>\r\n<p>b</p>\r\n";
    {
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A second name keeps the data reachable after the page's name is gone.
    QCOMPARE(::link(QFile::encodeName(page).constData(), QFile::encodeName(second).constData()), 0);

    QVERIFY(scrubAndRemove(page));
    QVERIFY(!QFileInfo::exists(page));
    QFile f(second);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray left = f.readAll();
    QCOMPARE(left.size(), content.size());
    for (char c : left)
        QVERIFY(c == '\0' || c == '\r' || c == '\n');
}

// Something put in the page's place is never opened: a FIFO would block the close and a
// link would have its target zeroed. Only the name goes.
void TestTempFiles::scrubOpensOnlyRegularFiles()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("precious"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString link = dir.filePath(QStringLiteral("link.html"));
    QVERIFY(QFile::link(target, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo.html"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    ::alarm(20); // a blocked open ends the run instead of hanging it
    QVERIFY(!scrubAndRemove(link));
    QVERIFY(!scrubAndRemove(fifo));
    ::alarm(0);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(fifo));
}

void TestTempFiles::unusableFolderReportsError()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    TempFileNames names;
    QString error;
    QVERIFY(!makeTempFileNames(blocker, &names, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(names.html.isEmpty());
    QVERIFY(!scrubAndRemove(dir.filePath(QStringLiteral("missing.html"))));
}

QTEST_GUILESS_MAIN(TestTempFiles)
#include "tst_tempfiles.moc"
