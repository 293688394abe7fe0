/*
 * Runs the spin, library and pick subcommands on a given text or a local file, without opening a
 * site session. Each command checks its argument count first, then its input, and only then does
 * the work, so a usage mistake returns ExitUsage with nothing written to io.out. Results go out as
 * UTF-8 bytes, problems go to io.err, and the returned int is the exit code.
 */
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/Text.h"

#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "comments/SpinSynonyms.h"

#include <QFileInfo>

#include <optional>

namespace quillora::cli {

using comments::CommentLibrary;

namespace {

int usage(CliIo& io, const QString& problem, const QString& synopsis) {
    io.err(QStringLiteral("quillora-cli: ") + problem);
    io.err(Text::tr("usage: quillora-cli %1").arg(synopsis));
    return ExitUsage;
}

// A directory can be readable too, so isFile() is what turns one down here.
bool readable(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// Turns a word into a star count within the library's limits. "3" gives 3, while "6", "0" and
// "3.5" give nullopt, the last because toInt() takes whole numbers only.
std::optional<int> starCount(const QString& word) {
    bool ok = false;
    const int stars = word.toInt(&ok);
    if (!ok || stars < CommentLibrary::LowestStars || stars > CommentLibrary::HighestStars) {
        return std::nullopt;
    }
    return stars;
}

} // namespace

int runSpin(const QStringList& args, CliIo& io) {
    const QString synopsis = QStringLiteral("spin TEXT");
    // A text with spaces has to arrive as one argument; two unquoted words make the size 2 and end
    // in the usage message.
    if (args.size() != 1) {
        return usage(io, Text::tr("spin takes one text"), synopsis);
    }
    io.out(comments::spinSynonyms(args.front()).toUtf8());
    return ExitOk;
}

int runLibrary(const QStringList& args, CliIo& io) {
    const QString synopsis = QStringLiteral("library FILE");
    if (args.size() != 1) {
        return usage(io, Text::tr("library takes one file"), synopsis);
    }
    if (!readable(args.front())) {
        return usage(io, Text::tr("cannot read %1").arg(args.front()), synopsis);
    }
    CommentLibrary::Counts counts;
    try {
        // Loading and counting share one try, so a failure in either is reported before any JSON
        // is built.
        counts = CommentLibrary(args.front()).countComments();
    } catch (const comments::CommentLibraryError& error) {
        io.err(QStringLiteral("quillora-cli: ") + error.message());
        return ExitUsage;
    }
    JsonWriter json;
    json.beginObject();
    for (int stars = CommentLibrary::LowestStars; stars <= CommentLibrary::HighestStars; ++stars) {
        // The counts start at index 0 for the lowest star count, hence the subtraction. The qint64
        // is needed because a plain int would be ambiguous between the number and bool overloads
        // of value().
        json.key(CommentLibrary::sectionName(stars))
            .value(qint64{counts[static_cast<std::size_t>(stars - CommentLibrary::LowestStars)]});
    }
    json.endObject();
    io.out(json.finish());
    return ExitOk;
}

int runPick(const QStringList& args, CliIo& io) {
    const QString synopsis = QStringLiteral("pick FILE STARS");
    if (args.size() != 2) {
        return usage(io, Text::tr("pick takes a file and a star count"), synopsis);
    }
    const std::optional<int> stars = starCount(args[1]);
    if (!stars) {
        return usage(io, Text::tr("STARS must be a whole number from 1 to 5, not %1").arg(args[1]),
                     synopsis);
    }
    if (!readable(args.front())) {
        return usage(io, Text::tr("cannot read %1").arg(args.front()), synopsis);
    }
    try {
        io.out(CommentLibrary(args.front()).pickComment(*stars).toUtf8());
    } catch (const comments::CommentLibraryError& error) {
        io.err(QStringLiteral("quillora-cli: ") + error.message());
        // A file that is no library is unusable input; an empty section a failed pick.
        return error.kind() == comments::CommentLibraryError::Kind::Unreadable ? ExitUsage
                                                                               : ExitFailed;
    }
    return ExitOk;
}

} // namespace quillora::cli
