/*
 * Builds the help of the command line from one table, commandHelps. usageText walks the whole
 * table twice, once for the command list and once for the reference at the end, with the login
 * options before the first pass and the exit status between the two; commandHelpText looks up a
 * single entry and shows it in full. The table holds the English source texts as plain C strings,
 * and Text::tr translates them only when a help text is built. An entry added to the table
 * therefore appears in both kinds of help without further code.
 */
#include "cli/Commands.h"
#include "cli/Text.h"

#include <array>

namespace quillora::cli {

namespace {

// One command's help: what it is for, an example, its options and, for the reference, what it
// prints. The texts are the command line's (QuilloraCli); the synopsis and the example are
// typed as they stand.
struct CommandHelp {
    // Compared with the word on the command line, so it is never translated.
    const char* name;
    // Begins with the command's name, since the callers put only blanks or "Usage: quillora-cli
    // [OPTIONS]" before it.
    const char* synopsis;
    // Carries its own line breaks, as nothing here wraps a text: the command list indents the
    // later lines by 6, the command's own help leaves them at the margin.
    const char* purpose;
    // The whole line to type, program name included, unlike the synopsis. It is read as UTF-8
    // because some examples hold Chinese comments.
    const char* example;
    // Never null: its first character is read to tell whether there are options. The columns are
    // aligned by blanks inside the text, which a translation has to keep up itself.
    const char* options; // empty when it has none
    // Needed for each command, because both kinds of help show it without testing for an empty
    // text.
    const char* printed; // the reference: its JSON, or what it prints
};

// The order here is the order of the command list and of the reference. QT_TRANSLATE_NOOP leaves
// the literal as it is and only marks it for the translation tools, under a context that must be
// the one Text declares, or Text::tr finds no translation. The literal is also the key into the
// catalogue: a changed blank or line break is enough to make the English text show until the
// catalogue is updated too.
constexpr std::array commandHelps{
    CommandHelp{
        "history",
        "history",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Lists your downloads: name, type, when, points, and whether you\n"
                          "have rated each yet."),
        "quillora-cli --profile history --format table",
        "",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "{\"entries\":[{\"name\",\"type\",\"time\",\"count\",\"points\",\"status\",\n"
            "\"link\"},...],\"obtainable\":T}; \"status\" is the site's own word,\n"
            "T: the points that rating the pending ones brings"),
    },
    CommandHelp{
        "resource",
        "resource LINK",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Reads one resource's page: its type, title and description (LINK as\n"
                          "history gives it)."),
        "quillora-cli --profile resource /download/someone/12345678",
        "",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "{\"matched\":true,\"id\",\"type\",\"icon\",\"title\",\"description\"} or\n"
            "{\"matched\":false}"),
    },
    CommandHelp{
        "thread",
        "thread ID",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Reads a resource's comments and its score: what others wrote about it."),
        "quillora-cli --profile thread 12345678",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "{\"score\":N,\"comments\":[{\"time\",\"user\",\"content\"},...]}"),
    },
    CommandHelp{
        "precheck",
        "precheck COMMENT [--title T] [--description D] [--thread FILE] [--own FILE]",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Judges a comment as the site's reviewers would, before you post it:\n"
                          "it passes; it is in doubt (it names nothing of the resource and would\n"
                          "fit under any other: posted, but likely to be rejected); or it fails\n"
                          "with the rules it breaks and why."),
        "quillora-cli precheck \"第 3 章的示例在 Qt 6.5 下可以直接编译运行\" --title \"Qt6 "
        "入门教程\"",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "--title T, --description D  the resource's title and description\n"
            "--thread FILE               the resource's comments, one a line: a copy\n"
            "                            of one of them fails\n"
            "--own FILE                  comments you posted, one a line: a repeat\n"
            "                            fails (with --profile and no --own: those\n"
            "                            the window and batch posted)"),
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "{\"verdict\":\"pass\"|\"doubt\"|\"fail\",\"rules\":[...],\"reasons\":[...]};\n"
            "rules that fail: generic, meaningless, copied, repeated, title, contact,\n"
            "unrelated, abusive; in doubt: unspecific; exit 0 pass or doubt, 3 fail"),
    },
    CommandHelp{
        "post",
        "post ID LINK RATING COMMENT",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Posts a rating of 1 to 5 stars with your comment on one resource; if\n"
                          "a comment went in less than a minute ago, it first waits out the\n"
                          "site's minute."),
        "quillora-cli --profile post 12345678 /download/someone/12345678 5 \"第 3 章的示例在 Qt "
        "6.5 下可以直接编译运行\"",
        "",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "{\"outcome\":\"Posted\"|\"AlreadyCommented\"|\"TooSoon\"|\"NotLoggedIn\"|\n"
            "\"Rejected\"|\"Unrecognised\"|\"Unknown\"}; Unknown: the answer was cut\n"
            "off after the request may have reached the site"),
    },
    CommandHelp{
        "batch",
        "batch [OPTIONS]",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "Rates every resource still to be rated, one by one and 70 to 120 seconds\n"
            "apart, as the window's batch does. Try --dry-run first: it shows each\n"
            "row's comment, stars and pre-check, and posts nothing. The run ends early\n"
            "once five of its posts have failed in all, in a row or not; a row stopped\n"
            "before sending (a comment too long, a link to no resource) and a post\n"
            "whose outcome is unknown are not counted. Ctrl+C (SIGINT) or SIGTERM stops\n"
            "it after the exchange under way."),
        "quillora-cli --profile batch --comments library --dry-run --format table",
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "--comments spin|library  where the comments come from: one of the resource's\n"
            "                         comments reworded (the pre-check fails it as a\n"
            "                         copy), or one drawn from the comment library;\n"
            "                         needed unless --resume. Comments that pass the\n"
            "                         pre-check are preferred\n"
            "--library FILE           the comment library (default: the window's)\n"
            "--rating score|random|N  the resource's own score, 3 to 5 stars drawn, or N\n"
            "                         (default 5)\n"
            "--interval MIN-MAX       seconds between two posts (default 70-120; MIN 70 to\n"
            "                         600, MAX 120 to 1000 and at least MIN + 50)\n"
            "--rest-every N --rest S  rest S seconds (60-600) after every N (2-30) posts\n"
            "--wait-too-early         also the resources too early to rate: posted once\n"
            "                         the site allows (the history is read again each\n"
            "                         minute, up to 15 minutes with nothing new)\n"
            "--skip-failing           leave out the rows whose comment fails the pre-check\n"
            "                         (rows only in doubt are posted)\n"
            "--dry-run                show each row's comment, stars and pre-check; post\n"
            "                         nothing\n"
            "--state FILE             keep the batch list in FILE as it goes (locked while\n"
            "                         the run goes); a list kept there already is refused\n"
            "                         unless --resume or --replace\n"
            "--replace                with --state: start a new list over the one kept\n"
            "--resume FILE            go on with a list kept by --state: rows posted are\n"
            "                         never posted again, a row whose post was on its way\n"
            "                         is checked against the history first\n"
            "--time-scale F           the run's own waits times F (0 < F <= 1; for tests);\n"
            "                         the site's 60 seconds between two comments stay"),
        QT_TRANSLATE_NOOP(
            "QuilloraCli",
            "one JSON object a line for each event ({\"event\":\"posted\",...}): plan\n"
            "(--dry-run), posted, failed (with its reason), unknown (cut off: it may\n"
            "have gone in), refused (the login is gone: the run stops), skipped\n"
            "(--skip-failing), waiting and resting (with seconds), awaiting (rows too\n"
            "early to rate), finished (the tally); plan and posted carry \"verdict\":\n"
            "pass|doubt|fail|none, \"rules\" and \"reasons\", a row left without a\n"
            "comment says why (\"note\" in words, \"ungenerated\" the reasons' keys); a\n"
            "summary line on standard error"),
    },
    CommandHelp{
        "library",
        "library FILE",
        QT_TRANSLATE_NOOP("QuilloraCli", "Counts the comments of each star in a comment library."),
        "quillora-cli library comments.ini",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "{\"1星\":n,...,\"5星\":n}, the library's own section names"),
    },
    CommandHelp{
        "pick",
        "pick FILE STARS",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Draws one comment of STARS stars (1-5) from a comment library."),
        "quillora-cli pick comments.ini 5",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli", "the comment, as the library holds it"),
    },
    CommandHelp{
        "spin",
        "spin TEXT",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Rewords a comment through the synonym table (to the pre-check a\n"
                          "reworded copy is still a copy)."),
        "quillora-cli spin \"示例代码很完整\"",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli", "the reworded text"),
    },
    CommandHelp{
        "encode",
        "encode COMMENT",
        QT_TRANSLATE_NOOP("QuilloraCli", "Shows a comment as a post's address carries it."),
        "quillora-cli encode \"很好 ok!\"",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli", "the encoded comment"),
    },
    CommandHelp{
        "unescape",
        "unescape",
        QT_TRANSLATE_NOOP("QuilloraCli",
                          "Decodes an escaped answer of the site read from standard input (one\n"
                          "line break at its end is dropped)."),
        "echo '\\u4f60\\u597d' | quillora-cli unescape",
        "",
        QT_TRANSLATE_NOOP("QuilloraCli", "the decoded text"),
    },
};

// `text` with every line after the first indented by `indent` spaces.
QString indented(const QString& text, qsizetype indent) {
    QString result = text;
    // The first line gets no indent because the caller has already written what stands before it.
    // With an indent of 6, "a\nb" keeps "a" where it is and puts "b" after 6 blanks. A line break
    // at the end of the text would leave a line of mere blanks, so the table's texts end without
    // one and the callers add it.
    result.replace(u'\n', u'\n' + QString(indent, u' '));
    return result;
}

// A command's synopsis, what it is for and its example, as the command list shows them.
QString commandEntry(const CommandHelp& help) {
    QString text = QStringLiteral("  ") + QString::fromUtf8(help.synopsis) + u'\n';
    text += QStringLiteral("      ") + indented(Text::tr(help.purpose), 6) + u'\n';
    // The example goes in after the translation, so a language may place it where it likes but
    // cannot alter it.
    text +=
        QStringLiteral("      ") + Text::tr("e.g. %1").arg(QString::fromUtf8(help.example)) + u'\n';
    // Only precheck and batch have options. The list names the way to them instead of showing
    // them, which keeps each entry short.
    if (*help.options != '\0') {
        text += QStringLiteral("      ") +
                Text::tr("its options: quillora-cli %1 --help").arg(QLatin1String(help.name)) +
                u'\n';
    }
    return text;
}

QString referenceEntry(const CommandHelp& help) {
    const QString name = QString::fromLatin1(help.name);
    // Two blanks and a name filled up to 10 columns make 12, the indent of the later lines, so
    // these stand right under the first. "history" has 7 letters and gets 3 blanks; the longest
    // names have 8 and get 2. leftJustified does not cut, so a name of 10 letters or more would
    // run into its text. The 10 and the 12 have to change together.
    return QStringLiteral("  ") + name.leftJustified(10) + indented(Text::tr(help.printed), 12) +
           u'\n';
}

// Only marked here and translated in usageText: a call of Text::tr at this place would run before
// main, when no catalogue can be installed yet. The text ends with a line break of its own, unlike
// those of the table, because usageText adds none after it.
const char* const loginOptions = QT_TRANSLATE_NOOP(
    "QuilloraCli",
    "LOGIN (a command that reads the site needs one of these):\n"
    "  --profile              the login the Quillora window keeps: log in once in the\n"
    "                         window, then run commands here (read-only)\n"
    "  --firefox              the login of Firefox's default profile (Firefox may be\n"
    "                         running); checked on your personal page first\n"
    "  --firefox-profile DIR  the same from the Firefox profile in folder DIR\n"
    "  --cookies FILE         a cookies.txt exported from your browser (Netscape format;\n"
    "                         Chrome and Edge encrypt their cookies: export one with a\n"
    "                         browser extension)\n"
    "Other options:\n"
    "  --site URL             another address of the site, e.g. the one quillora-sandbox\n"
    "                         prints (default: the real site)\n"
    "  --format json|table    table: columns and one line an event, for people; json\n"
    "                         (the default): for programs; also after the command\n"
    "  -h, --help             this text; COMMAND --help: one command's help\n");

// Written by hand, not derived from the codes the commands return. Whoever changes an exit code
// has to change this text, its list by command at the end, and the translation with it. It ends
// with a line break for the same reason as loginOptions.
const char* const exitStatus = QT_TRANSLATE_NOOP(
    "QuilloraCli",
    "Exit status (any but 0 with the reason on standard error):\n"
    "  0  done; post: only when the comment was posted; precheck: it passes or is\n"
    "     only in doubt\n"
    "  1  bad usage or input: an unknown option or command, wrong arguments, an empty\n"
    "     comment, a bad --site address, a cookies file or comment library that cannot\n"
    "     be read\n"
    "  2  not logged in, or a request or an operation failed: no answer, an HTTP error\n"
    "     status, a page that cannot be read, an empty library section (pick), a login\n"
    "     of the window or of Firefox that cannot be read or does not check out;\n"
    "     history still prints the entries read before the failure\n"
    "  3  post: not posted, or not known to be (its JSON is printed all the same);\n"
    "     precheck: the comment fails; batch: ended after five failed posts in all\n"
    "By command: history, resource, thread, pick 0 1 2; post, batch, precheck 0 1 2 3;\n"
    "unescape, encode, spin, library 0 1.\n");

} // namespace

// Built anew at each call, in the language installed by then: before installTranslation has run,
// the text comes out in English.
QString usageText() {
    QString text = Text::tr("Usage: quillora-cli [LOGIN] [--site URL] [--format json|table] "
                            "COMMAND [ARGS...]\n"
                            "       quillora-cli COMMAND --help\n"
                            "\n"
                            "Rates the resources of your CSDN download history from a terminal, "
                            "as the\n"
                            "Quillora window does: lists what you downloaded, judges a comment "
                            "by the site's\n"
                            "review standards before you post it, and posts star ratings with "
                            "comments, one\n"
                            "at a time or as a paced batch (the site takes one comment a "
                            "minute).\n");
    // The line break in front makes the blank line between two sections, since the text so far
    // already ends with one. A section that lacked its closing break would swallow the blank line
    // after it.
    text += u'\n' + Text::tr(loginOptions);
    text += u'\n' + Text::tr("Commands:") + u'\n';
    // The first pass shows what a reader needs to choose and type a command; what the commands
    // print waits for the second.
    for (const CommandHelp& help : commandHelps) {
        text += commandEntry(help);
    }
    text += u'\n' + Text::tr(exitStatus);
    // The line breaks stay outside the translated heading, so a translation cannot lose the blank
    // line before it or join it to the first entry.
    text += u'\n' +
            Text::tr("Reference: what each command prints (JSON keys stay as they are in every "
                     "language)") +
            u'\n';
    // These texts mix JSON keys with explanations and are translated as a whole, so it is up to
    // the translation to leave the keys alone, as the heading says.
    for (const CommandHelp& help : commandHelps) {
        text += referenceEntry(help);
    }
    return text;
}

// The name must match exactly, upper and lower case included: "batch" finds its entry, while
// "Batch" and an empty word give none. The empty optional lets the caller tell an unknown command
// from a help text.
std::optional<QString> commandHelpText(const QString& command) {
    for (const CommandHelp& help : commandHelps) {
        // What follows this test runs at most once, as it ends in a return. If two entries shared
        // a name, the first would win.
        if (command != QLatin1String(help.name)) {
            continue;
        }
        // For batch this gives "Usage: quillora-cli [OPTIONS] batch [OPTIONS]": the first word in
        // brackets stands for the global options, the second comes from the synopsis and stands
        // for the command's own.
        QString text =
            Text::tr("Usage: quillora-cli [OPTIONS] %1").arg(QString::fromUtf8(help.synopsis)) +
            u'\n';
        text += u'\n' + Text::tr(help.purpose) + u'\n';
        // The example is not passed through indented because each one is a single line, even where
        // the table splits it over two literals.
        text += u'\n' + Text::tr("Example:") + u'\n' + QStringLiteral("  ") +
                QString::fromUtf8(help.example) + u'\n';
        // Without this test a command such as history would show the heading with nothing under
        // it.
        if (*help.options != '\0') {
            // The first line gets its 2 blanks here and the later ones from indented. All lines
            // move by the same amount, so the columns of the options stay aligned as they are in
            // the table.
            text += u'\n' + Text::tr("Options:") + u'\n' + QStringLiteral("  ") +
                    indented(Text::tr(help.options), 2) + u'\n';
        }
        text += u'\n' + Text::tr("Prints:") + u'\n' + QStringLiteral("  ") +
                indented(Text::tr(help.printed), 2) + u'\n';
        // The global options are the same for each command, so they are kept in usageText alone
        // and only pointed to here.
        text += u'\n' + Text::tr("Logging in and the other options: quillora-cli --help") + u'\n';
        return text;
    }
    return std::nullopt;
}

} // namespace quillora::cli
