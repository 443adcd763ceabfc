#pragma once

#include "platform/services.h"

#include <QString>

#include <memory>

namespace pelmaris::platform {

// Owns the running system's implementation of every service; built once in main().
class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual Services services() = 0;
};

// Settles what must be chosen before the application object exists (the display
// connection, the process's DPI awareness).
void prepareProcess();

// Leaves the folder the process was started in for one that only the system can change:
// a shortcut may start the program in a folder anyone can write to, where a library or
// program looked up by name must not be found. Called once the launch parameters are
// read, since a relative one names a path from there.
void settleWorkingFolder();

std::unique_ptr<SystemServices> makeSystemServices(const QString &applicationTitle);

} // namespace pelmaris::platform
