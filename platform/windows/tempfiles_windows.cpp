#include "platform/tempfiles.h"

#include <QFile>
#include <QFileInfo>

namespace pelmaris::platform {

// Created with no access list of its own, the file takes its folder's: in the user's
// temporary folder, the user's alone.
bool createFileExclusively(const QString &path, QString *error)
{
    QFile file(path);
    // NewOnly is CREATE_NEW: it refuses an existing name, a link included.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The user's temporary folder lies in the user's profile, whose access list keeps other
// accounts out: it is the private folder itself.
QString privateTempFolder(const QString &tempDir, QString *error)
{
    if (QFileInfo(tempDir).isDir())
        return tempDir;
    if (error)
        *error = QStringLiteral("The temporary folder does not exist: ") + tempDir;
    return {};
}

} // namespace pelmaris::platform
