#include "platform/tempfiles.h"

#include "platform/linux/posixfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmaris::platform {

namespace {

// The folder itself (a link is not followed), owned by this user; opened closed to the
// others when it was not already. False when the name holds anything else.
bool isOwnPrivateFolder(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    // A loosened folder of the user's own (by hand, or a umask at its making) is closed.
    if (own && (st.st_mode & 07777) != 0700)
        own = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}

} // namespace

bool createFileExclusively(const QString &path, QString *error)
{
    QFile file(path);
    // NewOnly is O_CREAT|O_EXCL: it refuses an existing name, a dangling link included. The
    // mode is given at the creation, so the file is never readable by others, whatever
    // the umask lets through.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString privateTempFolder(const QString &tempDir, QString *error)
{
    // One folder per user, named after the user's id: the runs of one user share it, the
    // system's temporary folder shows nothing but its name, and what a crashed run left
    // stays out of the others' reach.
    const QString folder =
        QDir(tempDir).filePath(QStringLiteral("pelmaris-%1").arg(qulonglong(::geteuid())));
    const QByteArray name = QFile::encodeName(folder);
    if ((::mkdir(name.constData(), 0700) == 0 || errno == EEXIST) && isOwnPrivateFolder(name))
        return folder;
    // The name is taken by something else (another user's folder, a link, a file): a
    // unique folder of this run's own instead, made closed.
    QByteArray unique = name + QByteArrayLiteral("-XXXXXX");
    if (::mkdtemp(unique.data()))
        return QFile::decodeName(unique);
    if (error)
        *error = posix::errorText(errno);
    return {};
}

} // namespace pelmaris::platform
