#include "cli/Commands.h"
#include "cli/JsonWriter.h"

#include "site/CommentPost.h"
#include "site/CommentThreadReader.h"
#include "site/HistoryFetchJob.h"
#include "site/NetscapeCookieFile.h"
#include "site/ObtainablePoints.h"
#include "site/ResourceFetch.h"
#include "site/ScriptText.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "site/WholeNumber.h"

#include <QEventLoop>
#include <QFile>

#include <memory>

namespace quillora::cli {

using namespace quillora::site;

namespace {

int usage(CliIo& io, const QString& message) {
    io.err(QStringLiteral("quillora-cli: ") + message);
    return ExitUsage;
}

int failed(CliIo& io, const QString& message) {
    io.err(QStringLiteral("quillora-cli: ") + message);
    return ExitFailed;
}

// The session the global options describe; null (after a message) when they are unusable.
std::unique_ptr<SiteSession> openSession(const GlobalOptions& options, CliIo& io) {
    SiteAddresses addresses = SiteAddresses::real();
    if (!options.site.isEmpty()) {
        QString error;
        const auto site = SiteAddresses::forSite(options.site, &error);
        if (!site) {
            usage(io, error);
            return nullptr;
        }
        addresses = *site;
    }
    auto session = std::make_unique<SiteSession>(addresses);
    if (!options.cookiesFile.isEmpty()) {
        QFile file(options.cookiesFile);
        if (!file.open(QIODevice::ReadOnly)) {
            usage(io, QStringLiteral("cannot read cookies file %1: %2")
                          .arg(options.cookiesFile, file.errorString()));
            return nullptr;
        }
        session->cookieJar().insertCookies(readNetscapeCookies(file.readAll()));
    }
    return session;
}

void writeEntry(JsonWriter& json, const DownloadEntry& entry) {
    json.beginObject()
        .key(u"name")
        .value(entry.name)
        .key(u"type")
        .value(entry.type)
        .key(u"time")
        .value(entry.time)
        .key(u"count")
        .value(entry.count)
        .key(u"points")
        .value(entry.points)
        .key(u"status")
        .value(entry.status)
        .key(u"link")
        .value(entry.link)
        .endObject();
}

} // namespace

int runHistory(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (!args.isEmpty()) {
        return usage(io, QStringLiteral("history takes no arguments"));
    }
    const auto session = openSession(options, io);
    if (!session) {
        return ExitUsage;
    }
    // No window here: the command waits for the job in a local event loop.
    HistoryFetchJob job(*session);
    HistoryFetchResult result;
    QEventLoop loop;
    QObject::connect(&job, &HistoryFetchJob::finished, &loop, [&](const HistoryFetchResult& ended) {
        result = ended;
        loop.quit();
    });
    job.start();
    loop.exec();
    const DownloadEntries& history = job.entries();

    JsonWriter json;
    json.beginObject().key(u"entries").beginArray();
    for (const DownloadEntry& entry : history) {
        writeEntry(json, entry);
    }
    json.endArray();
    std::optional<QString> error = result.error;
    try {
        const qint64 obtainable = obtainablePoints(history);
        json.key(u"obtainable").value(obtainable);
    } catch (const NumberFormatError& conversion) {
        error = error.value_or(conversion.text());
    }
    json.endObject();
    // What was read is printed even when the fetch ended early.
    io.out(json.finish());
    if (error) {
        return failed(io, QStringLiteral("history: ") + *error);
    }
    return ExitOk;
}

int runResource(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, QStringLiteral("resource takes one LINK"));
    }
    const QString& link = args[0];
    if (!isSitePath(link)) {
        return usage(
            io,
            QStringLiteral("resource: LINK must begin with \"/\" and hold no control characters"));
    }
    const auto session = openSession(options, io);
    if (!session) {
        return ExitUsage;
    }
    BlockingRequest request = session->blockingRequest();
    try {
        const auto page = fetchResourcePage(request, session->addresses(), link);
        JsonWriter json;
        json.beginObject().key(u"matched").value(page.has_value());
        if (page) {
            json.key(u"id")
                .value(resourceIdFromLink(link))
                .key(u"type")
                .value(page->typeWord)
                .key(u"icon")
                .value(qint64{page->iconIndex})
                .key(u"title")
                .value(page->title)
                .key(u"description");
            if (page->descriptionDocument) {
                json.value(*page->descriptionDocument);
            } else {
                json.null();
            }
        }
        io.out(json.endObject().finish());
    } catch (const RequestError& error) {
        return failed(io, QStringLiteral("resource: ") + error.text());
    }
    return ExitOk;
}

int runThread(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, QStringLiteral("thread takes one resource ID"));
    }
    const auto session = openSession(options, io);
    if (!session) {
        return ExitUsage;
    }
    BlockingRequest request = session->blockingRequest();
    try {
        const QString thread = fetchCommentThread(request, session->addresses(), args[0]);
        JsonWriter json;
        json.beginObject()
            .key(u"score")
            .value(qint64{resourceScore(thread)})
            .key(u"comments")
            .beginArray();
        for (const SiteComment& comment : readSiteComments(thread)) {
            json.beginObject()
                .key(u"time")
                .value(comment.time)
                .key(u"user")
                .value(comment.user)
                .key(u"content")
                .value(comment.content)
                .endObject();
        }
        io.out(json.endArray().endObject().finish());
    } catch (const RequestError& error) {
        return failed(io, QStringLiteral("thread: ") + error.text());
    }
    return ExitOk;
}

int runPost(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 4) {
        return usage(io, QStringLiteral("post takes ID LINK RATING COMMENT"));
    }
    const QString& link = args[1];
    const QString& rating = args[2];
    if (!isSitePath(link)) {
        return usage(
            io, QStringLiteral("post: LINK must begin with \"/\" and hold no control characters"));
    }
    if (rating.size() != 1 || rating[0] < u'1' || rating[0] > u'5') {
        return usage(io, QStringLiteral("post: RATING must be one digit from 1 to 5"));
    }
    const auto session = openSession(options, io);
    if (!session) {
        return ExitUsage;
    }
    BlockingRequest request = session->blockingRequest();
    try {
        const PostOutcome outcome =
            postComment(request, session->addresses(), args[0], link, args[3], rating);
        io.out(JsonWriter()
                   .beginObject()
                   .key(u"outcome")
                   .value(postOutcomeName(outcome))
                   .endObject()
                   .finish());
        if (outcome == PostOutcome::Unknown) {
            io.err(QStringLiteral("quillora-cli: post: the answer was cut off or never came; the "
                                  "comment may or may not have been stored (look at the "
                                  "resource's page before posting again)"));
            return ExitOutcomeUnknown;
        }
    } catch (const RequestError& error) {
        return failed(io, QStringLiteral("post: ") + error.text());
    }
    return ExitOk;
}

int runUnescape(const QStringList& args, CliIo& io) {
    if (!args.isEmpty()) {
        return usage(io, QStringLiteral("unescape reads standard input and takes no arguments"));
    }
    io.out(unescapeUnicode(QString::fromUtf8(io.readAllInput())).toUtf8());
    return ExitOk;
}

int runEncode(const QStringList& args, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, QStringLiteral("encode takes one COMMENT"));
    }
    io.out(encodeCommentField(args[0]));
    return ExitOk;
}

} // namespace quillora::cli
