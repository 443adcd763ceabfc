#include "platform/windows/windowssysteminfo.h"

#include "platform/windows/win32text.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <string>
#include <windows.h>

namespace pelmaris::platform {

int WindowsSystemInfo::memoryLoad() const
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return int(qBound<DWORD>(0, status.dwMemoryLoad, 100));
}

QRect WindowsSystemInfo::workArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The system gives the primary screen's device pixels; the windows are placed in Qt's
    // device-independent ones, which that screen's own ratio makes (its DPI, which may
    // differ from the system's, and any scale factor of Qt's).
    const double scale = screen ? screen->devicePixelRatio() : GetDpiForSystem() / 96.0;
    const double s = scale > 0 ? scale : 1.0;
    return QRect(qRound(area.left / s), qRound(area.top / s), qRound((area.right - area.left) / s),
                 qRound((area.bottom - area.top) / s));
}

QString WindowsSystemInfo::executablePath() const
{
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    return win32::fromWide(buffer.data(), n);
}

QString WindowsSystemInfo::tempPath() const
{
    // The path may be longer than the classic limit (TMP is the user's to set): asked
    // again with the size the system names until it fits.
    std::wstring buffer(MAX_PATH + 1, L'\0');
    DWORD n = GetTempPathW(DWORD(buffer.size()), buffer.data());
    while (n >= buffer.size()) {
        buffer.assign(size_t(n) + 1, L'\0');
        n = GetTempPathW(DWORD(buffer.size()), buffer.data());
    }
    buffer.resize(n);
    // In its long form: an 8.3 name ("SOMEON~1") is what TMP often holds.
    if (n > 0) {
        std::wstring longer(buffer.size() + 1, L'\0');
        DWORD m = GetLongPathNameW(buffer.c_str(), longer.data(), DWORD(longer.size()));
        while (m >= longer.size()) {
            longer.assign(size_t(m) + 1, L'\0');
            m = GetLongPathNameW(buffer.c_str(), longer.data(), DWORD(longer.size()));
        }
        if (m > 0)
            buffer.assign(longer.c_str(), m);
    }
    QString path = n ? QString::fromStdWString(buffer) : QDir::toNativeSeparators(QDir::tempPath());
    while (path.size() > 3 && path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace pelmaris::platform
