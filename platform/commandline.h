#pragma once

#include <QString>

namespace pelmaris::platform {

// Text that begins with a double quote gives what stands up to the matching closing
// quote, without the quotes, a doubled quote inside standing for one; anything after the
// closing quote is dropped. Text without a leading quote, or whose quote never closes,
// comes back whole.
QString dequote(const QString &text);

// One argument for parameter text, by the rules the system's programs split their
// command line with; always enclosed in double quotes. On Linux the text is split the way
// QProcess::splitCommand splits, a quote inside written as three; on Windows as the C
// runtime splits it, a quote inside escaped with a backslash and the backslashes before
// any quote doubled, so that "D:\" arrives as D:\ and not as D:".
QString quoteArgument(const QString &argument);

// A path as one argument, with the system's own delimiters: the form other programs
// expect of a path on their command line.
QString pathArgument(const QString &path);

// The program of a desktop entry's Exec line: the quoted first word by the rule of
// dequote(), else the first blank-separated word (an unquoted program holds no blank).
QString programFromExecLine(const QString &exec);

} // namespace pelmaris::platform
