#include "platform/commandline.h"

namespace pelmaris::platform {

QString quoteArgument(const QString &argument)
{
    QString escaped = argument;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
    return u'"' + escaped + u'"';
}

} // namespace pelmaris::platform
