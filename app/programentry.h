#pragma once

#include <QStringList>

class QApplication;

namespace pelmaris::app {

// What the program sets up on its application object before any window exists: its
// names, the decoders' silence, and Qt's Japanese catalogue so that every box and
// standard dialog speaks Japanese whatever the locale.
void prepareApplication(QApplication &application);

// The launch parameters with a relative path that names something made absolute, so that
// they still name it after the program leaves the folder it was started in. Anything else
// stays as given, for the report of a parameter that names nothing.
QStringList launchParameters(const QStringList &arguments);

// The whole program: prepares the application, shows the main window, runs the loop.
int runProgram(int argc, char *argv[]);

} // namespace pelmaris::app
