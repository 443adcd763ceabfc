#include "platform/windows/windowsdesktop.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <windows.h>

#include <shobjidl.h>

namespace pelmaris::platform {

namespace {

// Only the windows platform plugin gives a widget a window handle of the system.
HWND handleOf(QWidget *window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return reinterpret_cast<HWND>(window->window()->winId());
}

} // namespace

QWidget *taskbarWindow()
{
    QWidget *first = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->isVisible() || w->windowType() != Qt::Window)
            continue;
        if (qobject_cast<QMainWindow *>(w))
            return w;
        if (!first)
            first = w;
    }
    return first;
}

FLASHWINFO attentionFlash(HWND window)
{
    FLASHWINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = window;
    info.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    info.uCount = 10;
    info.dwTimeout = 500;
    return info;
}

WindowsDesktop::~WindowsDesktop()
{
    if (m_taskbar)
        m_taskbar->Release();
}

void WindowsDesktop::alert(QWidget *window)
{
    const HWND hwnd = handleOf(window);
    if (!hwnd)
        return;
    FLASHWINFO info = attentionFlash(hwnd);
    FlashWindowEx(&info);
}

// The sound the user's scheme plays for a default beep, as a refused click gets.
void WindowsDesktop::alertSound()
{
    MessageBeep(MB_OK);
}

void WindowsDesktop::setTaskbarProgress(int percent, bool visible)
{
    const HWND hwnd = handleOf(taskbarWindow());
    if (!hwnd)
        return;
    if (!m_taskbarTried) {
        m_taskbarTried = true;
        // The window's thread has COM from the platform plugin.
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, reinterpret_cast<void **>(&m_taskbar))) &&
            FAILED(m_taskbar->HrInit())) {
            m_taskbar->Release();
            m_taskbar = nullptr;
        }
    }
    if (!m_taskbar)
        return;
    if (!visible) {
        m_taskbar->SetProgressState(hwnd, TBPF_NOPROGRESS);
        return;
    }
    m_taskbar->SetProgressState(hwnd, TBPF_NORMAL);
    m_taskbar->SetProgressValue(hwnd, ULONGLONG(qBound(0, percent, 100)), 100);
}

} // namespace pelmaris::platform

namespace pelmaris::platform {

void WindowsDesktop::setCloseEnabled(QWidget *window, bool enabled)
{
    const HWND hwnd = handleOf(window);
    if (!hwnd)
        return;
    // The system menu's entry rules the caption's close button and Alt+F4 alike.
    if (const HMENU menu = GetSystemMenu(hwnd, FALSE)) {
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        DrawMenuBar(hwnd);
    }
}

} // namespace pelmaris::platform
