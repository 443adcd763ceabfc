// Writes a shell shortcut as the program writes its own: makeshortcut LINK.lnk TARGET
// (for the installer's test, which has no other way to make one under Wine).
#include "platform/windows/windowsshortcuts.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    pelmaris::platform::WindowsShortcuts shortcuts;
    auto link = shortcuts.create(pelmaris::platform::ShortcutKind::Program);
    return link->setPath(arguments.at(2)) == 0 && link->save(arguments.at(1)) == 0 ? 0 : 1;
}
