#pragma once

#include "sandbox/SandboxData.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quillora::sandbox {

// What accepted comments changed on the stand-in, kept between its runs: each comment (which
// makes its resource rated) and when the last one was accepted.
struct SandboxState {
    struct Post {
        QString resourceId;
        SandboxComment comment;
    };
    QList<Post> posts; // oldest first
    std::optional<QDateTime> lastAccepted;

    QByteArray toJson() const;
    // The state a file holds; empty optional with the reason in `error` when it is no such state.
    static std::optional<SandboxState> fromJson(const QByteArray& json, QString* error = nullptr);

    // Replays the posts on `data`: each one's resource reads rated and shows its comment first.
    // Posts for resources the data does not have (or has deleted) are left out.
    void applyTo(SandboxData& data) const;

    // Reads the file at `path`: none with no error when there is no file yet.
    static std::optional<SandboxState> read(const QString& path, QString* error);
    // Replaces the file at `path` whole (the old one stays when writing fails); the reason when
    // it could not be written.
    std::optional<QString> write(const QString& path) const;
};

} // namespace quillora::sandbox
