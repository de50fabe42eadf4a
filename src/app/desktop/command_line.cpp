/*
 * Turns the program's arguments into either a request for the window or an answer to print instead
 * of it. read_command_line sets up a short-lived core application with Qt's Japanese texts and
 * passes the arguments to parse_command_line, which checks them without printing or exiting. An
 * answer goes to print_answer, whose return value is the exit code.
 */
#include "app/desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#include "app/desktop/version.h"

namespace vokra {
namespace {

ParsedCommandLine answer(int exit_code, const QString& text) {
    return {{}, CommandLineAnswer{exit_code, text.toStdString()}};
}

// A command line that cannot be followed: the reason and where to find the usage.
ParsedCommandLine usage_error(const QString& reason) {
    // Both values are filled in by one arg call, so a "%1" that the user typed and the reason
    // repeats is not itself replaced.
    return answer(2, QStringLiteral("%1: %2\n「%1 --help」で使い方を表示します。\n").arg(QString::fromUtf8(APP_NAME), reason));
}

}  // namespace

ParsedCommandLine parse_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ウクライナ語→日本語辞典。単語を英語–ウクライナ語辞典サイトで引き、英語の部分を日本語に訳して表示します。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示して終了します。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("バージョンを表示して終了します。"));
    const QCommandLineOption selection(
        QStringLiteral("selection"),
        QStringLiteral("デスクトップで選択中の文字列を引きます（選択がなければクリップボードの文字列）。"));
    const QCommandLineOption read(QStringLiteral("read"),
                                  QStringLiteral("UTF-8 の文章ファイルを「文章を読む」で開きます（- は標準入力）。"),
                                  QStringLiteral("ファイル"));
    parser.addOptions({help, version, selection, read});
    parser.addPositionalArgument(QStringLiteral("単語"), QStringLiteral("引く単語。語句は引用符で囲みます。"),
                                 QStringLiteral("[単語]"));

    // parse() only reports failure, where process() would print and end the program itself.
    if (!parser.parse(arguments)) return usage_error(parser.errorText());
    // Help and version are looked at before the combinations below, so "--help --selection word"
    // still prints the help.
    if (parser.isSet(help)) return answer(0, parser.helpText());
    if (parser.isSet(version)) return answer(0, QStringLiteral("%1 %2\n").arg(QString::fromUtf8(APP_NAME), QString::fromUtf8(APP_VERSION)));

    const QStringList words = parser.positionalArguments();
    // Two unquoted words arrive as two arguments and are refused, while a quoted phrase arrives as
    // one.
    if (words.size() > 1) return usage_error(QStringLiteral("単語は一つだけ指定できます。語句は引用符で囲んでください。"));
    ParsedCommandLine parsed;
    parsed.request.selection = parser.isSet(selection);
    if (parser.isSet(read)) {
        if (parsed.request.selection || !words.isEmpty()) {
            return usage_error(QStringLiteral("--read は単語や --selection と同時に指定できません。"));
        }
        // "-" is passed on as it stands; whoever reads the text has to take it as standard input.
        parsed.request.read = parser.value(read).toStdString();
    }
    if (!words.isEmpty()) {
        // A blank word counts as a word here: --selection together with "" is refused too.
        if (parsed.request.selection) return usage_error(QStringLiteral("単語と --selection は同時に指定できません。"));
        // A blank word is none: an empty word stands for a selection that held nothing.
        if (!words.front().trimmed().isEmpty()) parsed.request.word = words.front().toStdString();
    }
    return parsed;
}

ParsedCommandLine read_command_line(int argc, char** argv) {
    QCoreApplication::setApplicationName(QString::fromUtf8(APP_NAME));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(APP_VERSION));
    // A core application object only for the parsing: it needs no display, gives the help text
    // the program's name, and lets Qt's own parts of the texts come in Japanese.
    QCoreApplication core(argc, argv);
    // Declared after core, so it is destroyed first, while the application it was installed in
    // still exists. Both are gone on return, which leaves room for the real application object, as
    // Qt allows one at a time.
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_texts);
    }
    return parse_command_line(QCoreApplication::arguments());
}

int print_answer(const CommandLineAnswer& answer) {
    std::fputs(answer.text.c_str(), answer.exit_code == 0 ? stdout : stderr);
    return answer.exit_code;
}

}  // namespace vokra
