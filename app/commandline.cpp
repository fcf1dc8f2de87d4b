/*
 * Answers the two options that print a text and end the program, and builds the argument list for
 * Qt. commandLineAnswer() leaves the printing to its caller.
 */
#include "app/commandline.h"

#include "links/maker.h"
#include "links/version.h"

#include <cstring>

namespace {
std::string helpText()
{
    return "使い方: zorbel [--help | --version]\n"
           "一行の文字列を、ウィンドウに収まるいちばん大きな文字で表示します。\n"
           "  --help     この説明を表示して終了します\n"
           "  --version  バージョンを表示して終了します\n"
           "ほかの引数は無視します。詳しくは man zorbel をご覧ください。\n";
}

std::string versionText()
{
    return "zorbel " + programVersion().toStdString() + "\n"
           + maker::licence.toString().toStdString() + "\n"
           + "Expat (MIT) ライセンスのフリーソフトウェアです。\n";
}
} // namespace

std::optional<std::string> commandLineAnswer(int argc, const char *const argv[])
{
    // Index 0 is the program's name. The first match decides, so "--version --help" gives the
    // version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return helpText();
        if (std::strcmp(argv[i], "--version") == 0)
            return versionText();
    }
    return std::nullopt;
}

QtArguments::QtArguments(int argc, char *argv[])
{
    // A program started with no arguments at all, not even its name, still has one for Qt.
    static char fallbackName[] = "zorbel";
    // The second element stays null, ending the list as C programs expect.
    m_argv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
}
