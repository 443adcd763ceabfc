#pragma once

#include <QtGlobal>

class QWidget;

namespace pelmaris::platform {

// Desktop integration of the main window: attention requests, the alert sound and taskbar
// progress.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Asks for the user's attention when the window is in the background.
    virtual void alert(QWidget *window) = 0;
    // The desktop's sound for a request refused.
    virtual void alertSound() = 0;
    // Progress on the taskbar button, 0..100; hidden when visible is false.
    virtual void setTaskbarProgress(int percent, bool visible) = 0;
    // Greys the window's close command (its close button and system menu entry) while
    // the window refuses to close, where the system shows it; nothing elsewhere.
    virtual void setCloseEnabled(QWidget *window, bool enabled)
    {
        Q_UNUSED(window);
        Q_UNUSED(enabled);
    }
};

} // namespace pelmaris::platform
