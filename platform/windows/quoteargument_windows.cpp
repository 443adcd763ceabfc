#include "platform/commandline.h"

namespace pelmaris::platform {

// The C runtime's rule: backslashes are literal unless a quote follows them; before a
// quote, 2n of them stand for n, and an odd one makes the quote literal.
QString quoteArgument(const QString &argument)
{
    QString out;
    out.reserve(argument.size() + 2);
    out += u'"';
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            out += QString(backslashes * 2 + 1, u'\\');
            out += c;
        } else {
            out += QString(backslashes, u'\\');
            out += c;
        }
        backslashes = 0;
    }
    // The closing quote follows: the trailing backslashes are doubled, so "D:\" stays a
    // drive root instead of escaping the quote.
    out += QString(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

} // namespace pelmaris::platform
