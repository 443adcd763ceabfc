#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pelmaris::app {

// What a command-line user asks of the program without wanting its window: "--help" or
// "--version" as the first argument. Answered on standard output before any window
// system is touched, so that both work without a display. Any other first argument
// keeps its meaning as the path to open; further arguments are ignored as ever.

// The text to print for the arguments after the program's own name, or nothing when the
// program is to start its window. `command` is the name the user typed the program by;
// `japanese` chooses the help's language.
std::optional<QString> commandLineAnswer(const QStringList &arguments, const QString &command,
                                         bool japanese);

// Whether the first of the user's interface languages (as QLocale::uiLanguages gives
// them) is Japanese.
bool prefersJapanese(const QStringList &uiLanguages);

} // namespace pelmaris::app
