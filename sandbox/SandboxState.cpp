/*
 * Turns the accepted comments into JSON and back, and replays them on a set of resources. Saving
 * goes from toJson() to a whole-file replacement, and loading goes from the file's bytes through
 * fromJson(), which gives out a state once every check has passed. A loaded state changes no
 * resource by itself until applyTo() is called on the data.
 */
#include "sandbox/SandboxState.h"

#include "sandbox/WholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace quillora::sandbox {

namespace {

// toJson() writes this number and fromJson() wants exactly the same one, so raising it makes every
// file saved before unreadable.
constexpr int stateVersion = 1;

} // namespace

QByteArray SandboxState::toJson() const {
    QJsonArray list;
    for (const Post& post : posts) {
        list.append(QJsonObject{{QStringLiteral("id"), post.resourceId},
                                {QStringLiteral("time"), post.comment.time},
                                {QStringLiteral("user"), post.comment.user},
                                {QStringLiteral("content"), post.comment.content}});
    }
    QJsonObject root{{QStringLiteral("version"), stateVersion}, {QStringLiteral("posts"), list}};
    // The key is left out when no time is known, and fromJson() reads a missing key back as no
    // time.
    if (lastAccepted) {
        root.insert(QStringLiteral("lastAcceptedMs"), lastAccepted->toMSecsSinceEpoch());
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<SandboxState> SandboxState::fromJson(const QByteArray& json, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<SandboxState> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Broken text gives a null document, so this one test refuses it together with valid JSON that
    // has an array on top.
    if (!document.isObject()) {
        return fail(QStringLiteral("not a JSON object: ") + parseError.errorString());
    }
    const QJsonObject root = document.object();
    // toInt() gives 0 for a missing or non-numeric version, which differs from 1 and so is refused
    // as well.
    if (root.value(u"version").toInt() != stateVersion || !root.value(u"posts").isArray()) {
        return fail(QStringLiteral("not a state of this version"));
    }
    SandboxState state;
    for (const QJsonValue& value : root.value(u"posts").toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonValue id = o.value(u"id");
        const QJsonValue content = o.value(u"content");
        // One bad post refuses the whole file. The time and user may be missing and then read as
        // empty strings.
        if (!id.isString() || id.toString().isEmpty() || !content.isString()) {
            return fail(QStringLiteral("a post without id or content"));
        }
        state.posts.append(
            {id.toString(),
             {o.value(u"time").toString(), o.value(u"user").toString(), content.toString()}});
    }
    if (const QJsonValue last = root.value(u"lastAcceptedMs"); last.isDouble()) {
        state.lastAccepted =
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last.toDouble()), QTimeZone::utc());
    } else if (!last.isUndefined()) {
        return fail(QStringLiteral("lastAcceptedMs is not a number"));
    }
    return state;
}

void SandboxState::applyTo(SandboxData& data) const {
    for (const Post& post : posts) {
        SandboxResource* resource = data.findById(post.resourceId);
        if (resource == nullptr || resource->kind == BlockKind::Deleted) {
            continue;
        }
        resource->kind = BlockKind::Rated;
        resource->ratableAfter.reset();
        // The posts run from oldest to newest, so prepending leaves the newest on top: posts A and
        // B on a resource that shows C give B, A, C.
        resource->comments.prepend(post.comment);
    }
}

std::optional<SandboxState> SandboxState::read(const QString& path, QString* error) {
    QFile file(path);
    // A missing file leaves `error` untouched, so a caller must pass in an empty string to tell a
    // first start from a damaged file.
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

std::optional<QString> SandboxState::write(const QString& path) const {
    return writeWholeFile(path, toJson());
}

} // namespace quillora::sandbox
