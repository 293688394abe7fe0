#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace quillora::sandbox {

struct SandboxComment {
    QString time;
    QString user;
    QString content;
};

// How a resource's block looks on the history page. The last three are blocks a reader must
// skip: no status word, no title link, a deleted block without the share label.
enum class BlockKind { Pending, Rated, TooEarly, Deleted, NoStatus, NoTitle, NoShare };

struct SandboxResource {
    QString id;
    QString owner;
    QString title;
    QString type; // the type word, e.g. "rar文件"
    QString points;
    QString time;  // download time
    QString count; // download count
    BlockKind kind = BlockKind::Pending;
    // For TooEarly: the time from the server's start after which the download may be rated
    // (it then reads 立即评价); none: too early for good.
    std::optional<std::chrono::milliseconds> ratableAfter;
    // Minutes the history shows before the download may be rated (TooEarly).
    int minutesToWait = 25;
    std::optional<QString> description; // an HTML fragment
    // A line of description the history shows under the type; none: no such line.
    std::optional<QString> summary;
    int score = 0; // full stars of the thread
    QList<SandboxComment> comments;

    // The link the history shows in place of "/detail/owner/id" (a link of another shape, or
    // one that is no link of a resource at all).
    std::optional<QString> href;

    QString link() const { return href ? *href : QStringLiteral("/detail/") + owner + u'/' + id; }
};

struct SandboxMember {
    QString name;
    QString points;
};

// Everything the stand-in serves.
struct SandboxData {
    SandboxMember member;
    int pageSize = 10;
    QList<SandboxResource> resources;
    // The login page submits its form as it loads, as a member would (a login in another
    // program, which a test or a benchmark cannot click into).
    bool loginSubmitsItself = false;
    // The history pages' pager text in place of "共N个资源 第n页 共P页" (as markup).
    std::optional<QString> pager;
    // The answer to every post in place of the site's own, nothing stored: "{callback}" in it
    // stands for the callback the post named ("{callback}({\"succ\":10})").
    std::optional<QString> postAnswer;

    // The built-in demo set: a few dozen resources over several pages.
    static SandboxData demo(int resourceCount = 36, int pageSize = 10);

    // Reads a fixture (JSON); empty optional with the reason in `error` when malformed.
    static std::optional<SandboxData> fromJson(const QByteArray& json, QString* error = nullptr);

    int pageCount() const;
    SandboxResource* findById(const QString& id);
    const SandboxResource* findByLink(const QString& path) const;
};

QString blockKindName(BlockKind kind);
std::optional<BlockKind> blockKindFromName(const QString& name);

} // namespace quillora::sandbox
