#include "app/commandlineanswers.h"

#include "platform/programinfo.h"

namespace pelmaris::app {

namespace {

QString helpText(const QString &command, bool japanese)
{
    // The manual pages quote these texts; a change here belongs there too.
    if (japanese)
        return QStringLiteral("使い方: %1 [フォルダ | ファイル]\n"
                              "        %1 --help | --version\n"
                              "\n"
                              "フォルダの下にある画像を探し、サムネイルと詳細付きで"
                              "一覧にします（日本語の画面）。\n"
                              "\n"
                              "  フォルダ    フォルダツリーでフォルダを開き、その画像を一覧にする\n"
                              "  ファイル    ファイルを含むフォルダの画像を一覧にする\n"
                              "  --help      この説明を表示して終了する\n"
                              "  --version   バージョンを表示して終了する\n"
                              "\n"
                              "使われるのは最初の引数だけです。引数がなければ、"
                              "フォルダツリーは起動フォルダを開きます。\n")
            .arg(command);
    return QStringLiteral(
               "Usage: %1 [FOLDER | FILE]\n"
               "       %1 --help | --version\n"
               "\n"
               "Finds the images stored under a folder and lists them with thumbnails and\n"
               "details, in a window with a Japanese user interface.\n"
               "\n"
               "  FOLDER     open the folder tree at FOLDER and list its images\n"
               "  FILE       list the images of the folder that holds FILE\n"
               "  --help     print this help and exit\n"
               "  --version  print the version and exit\n"
               "\n"
               "Only the first argument is used. Without one, the folder tree opens at its\n"
               "start folder.\n")
        .arg(command);
}

QString versionText()
{
    return QStringLiteral("Pelmaris ") + program::VersionLabel + QStringLiteral(" (") +
           program::FileVersion + QStringLiteral(")\n") + program::MakerCopyright + u'\n';
}

} // namespace

std::optional<QString> commandLineAnswer(const QStringList &arguments, const QString &command,
                                         bool japanese)
{
    const QString first = arguments.value(0);
    if (first == QLatin1String("--help"))
        return helpText(command, japanese);
    if (first == QLatin1String("--version"))
        return versionText();
    return std::nullopt;
}

bool prefersJapanese(const QStringList &uiLanguages)
{
    const QString first = uiLanguages.value(0);
    return first == QLatin1String("ja") || first.startsWith(QLatin1String("ja-")) ||
           first.startsWith(QLatin1String("ja_"));
}

} // namespace pelmaris::app
