#pragma once

#include "platform/desktop.h"

#include <windows.h>

struct ITaskbarList3;

namespace pelmaris::platform {

// The window whose taskbar button shows the progress: the program's main window, whatever
// window (the viewer, a message box) is active.
QWidget *taskbarWindow();

// The flash that draws the user to a window in the background: caption and taskbar
// button, until the window comes to the front.
FLASHWINFO attentionFlash(HWND window);

// The taskbar button's flashing and progress of the program's main window.
class WindowsDesktop final : public Desktop {
public:
    WindowsDesktop() = default;
    ~WindowsDesktop() override;
    WindowsDesktop(const WindowsDesktop &) = delete;
    WindowsDesktop &operator=(const WindowsDesktop &) = delete;

    void alert(QWidget *window) override;
    void alertSound() override;
    void setTaskbarProgress(int percent, bool visible) override;
    void setCloseEnabled(QWidget *window, bool enabled) override;

private:
    ITaskbarList3 *m_taskbar = nullptr;
    bool m_taskbarTried = false;
};

} // namespace pelmaris::platform
