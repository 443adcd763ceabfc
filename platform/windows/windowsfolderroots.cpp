#include "platform/pathtext.h"
#include "platform/windows/comscope.h"
#include "platform/windows/win32text.h"
#include "platform/windows/windowsfilesystem.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

namespace pelmaris::platform {

namespace {

// The name the shell shows for one of its folders; empty when it has none to give.
QString shellName(REFKNOWNFOLDERID id)
{
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetKnownFolderIDList(id, 0, nullptr, &list)) || !list)
        return {};
    SHFILEINFOW info{};
    QString name;
    if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof info,
                       SHGFI_PIDL | SHGFI_DISPLAYNAME))
        name = win32::fromWide(info.szDisplayName);
    CoTaskMemFree(list);
    return name;
}

// The desktop's folder as the special folders give it, so that the start folder is
// found at the top of the tree.
QString desktopFolder()
{
    wchar_t *path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DONT_VERIFY, nullptr, &path);
    const QString result = SUCCEEDED(hr) ? win32::fromWide(path) : QString();
    CoTaskMemFree(path);
    return result;
}

// The shell's name of a drive ("ローカル ディスク (C:)"), on the calling thread.
QString shellDriveName(const QString &drive)
{
    win32::ComScope com;
    // A drive without its medium must not bring up the system's "insert a disk" box.
    DWORD previousMode = 0;
    const bool modeSet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
    SHFILEINFOW info{};
    QString name;
    if (SHGetFileInfoW(win32::wide(drive).c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        name = win32::fromWide(info.szDisplayName);
    if (modeSet)
        SetThreadErrorMode(previousMode, nullptr);
    return name;
}

std::vector<FolderRoot> drives()
{
    std::vector<FolderRoot> out;
    // "A:\<0>" for each of up to 26 drives, and the closing zero.
    wchar_t letters[26 * 4 + 1] = {};
    const DWORD length = GetLogicalDriveStringsW(DWORD(std::size(letters)), letters);
    if (length == 0 || length >= std::size(letters))
        return out;
    QStringList paths;
    for (const wchar_t *drive = letters; *drive; drive += wcslen(drive) + 1)
        paths << win32::fromWide(drive);
    const QStringList labels = labelsOffThread(paths, shellDriveName, std::chrono::seconds(2));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        FolderRoot root;
        root.path = paths.at(i);
        root.label = labels.at(i).isEmpty() ? root.path.left(2) : labels.at(i); // "C:"
        out.push_back(std::move(root));
    }
    return out;
}

} // namespace

QStringList labelsOffThread(const QStringList &roots,
                            const std::function<QString(const QString &)> &label,
                            std::chrono::milliseconds wait)
{
    // Shared with the readers, which may outlive the wait.
    struct Results {
        std::mutex mutex;
        std::condition_variable done;
        QStringList labels;
        qsizetype pending = 0;
    };
    auto results = std::make_shared<Results>();
    results->labels = QStringList(roots.size(), QString());
    results->pending = roots.size();
    for (qsizetype i = 0; i < roots.size(); ++i) {
        try {
            std::thread([results, label, root = roots.at(i), i] {
                const QString name = label(root);
                const std::lock_guard lock(results->mutex);
                results->labels[i] = name;
                --results->pending;
                results->done.notify_all();
            }).detach();
        } catch (const std::system_error &) {
            // No thread to spare: this drive goes by its letter.
            const std::lock_guard lock(results->mutex);
            --results->pending;
        }
    }
    std::unique_lock lock(results->mutex);
    results->done.wait_for(lock, wait, [&] { return results->pending == 0; });
    return results->labels;
}

std::vector<FolderRoot> WindowsFileSystem::roots()
{
    win32::ComScope com; // the shell's names need COM on this thread
    std::vector<FolderRoot> all = drives();
    const QString desktop = desktopFolder();
    // Without a desktop folder to stand on, the drives are the top.
    if (desktop.isEmpty())
        return all;
    FolderRoot computer;
    computer.label = shellName(FOLDERID_ComputerFolder);
    if (computer.label.isEmpty())
        computer.label = QStringLiteral("PC");
    computer.children = std::move(all);
    FolderRoot top;
    top.path = pathtext::withDelimiter(desktop);
    top.label = shellName(FOLDERID_Desktop);
    if (top.label.isEmpty())
        top.label = pathtext::fileNameOf(pathtext::withoutDelimiter(desktop));
    top.children.push_back(std::move(computer));
    return {std::move(top)};
}

} // namespace pelmaris::platform
