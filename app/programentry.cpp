#include "app/programentry.h"

#include "app/apptitle.h"
#include "app/commandlineanswers.h"
#include "app/pelmarisform.h"
#include "app/viewercommands.h"
#include "platform/programinfo.h"
#include "platform/systemservices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdio>

namespace pelmaris::app {

void prepareApplication(QApplication &application)
{
    // Damaged images are skipped silently; the decoders' complaints are not for the user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(program::FileVersion);
    QApplication::setDesktopFileName(QStringLiteral("pelmaris"));

    // Owned by the application, so it lives as long as the boxes that use it.
    auto *japanese = new QTranslator(&application);
    if (japanese->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(japanese);
}

QStringList launchParameters(const QStringList &arguments)
{
    QStringList parameters;
    parameters.reserve(arguments.size());
    for (const QString &argument : arguments) {
        const QFileInfo info(argument);
        const bool names = info.exists() || info.isSymLink();
        parameters << (!argument.isEmpty() && info.isRelative() && names
                           ? QDir::toNativeSeparators(info.absoluteFilePath())
                           : argument);
    }
    return parameters;
}

namespace {

// "--help" and "--version" are answered here, before the application object exists: it
// would connect to the window system, and fail without a display. Nothing, or the exit
// status: 0 once the whole text is out, 1 when standard output refused it.
std::optional<int> answerCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString command = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                     : QStringLiteral("pelmaris");
    const std::optional<QString> answer =
        commandLineAnswer(arguments, command, prefersJapanese(QLocale::system().uiLanguages()));
    if (!answer)
        return std::nullopt;
    const QByteArray bytes = answer->toLocal8Bit();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0;
    if (!written)
        std::fputs("pelmaris: standard output could not be written\n", stderr);
    return written ? 0 : 1;
}

} // namespace

int runProgram(int argc, char *argv[])
{
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    platform::prepareProcess();
    QApplication application(argc, argv);
    prepareApplication(application);
    const QStringList parameters = launchParameters(QApplication::arguments().mid(1));
    platform::settleWorkingFolder();
    const auto platform = platform::makeSystemServices(QApplication::applicationName());
    TPelmarisForm form(platform->services(), parameters);
    form.show();
    // The viewer comes after the main window's creation and first show.
    form.Viewer->createViewer();
    return QApplication::exec();
}

} // namespace pelmaris::app
