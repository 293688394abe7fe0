/*
 * Builds a journal entry for tests from a resource id, a comment and stars, leaving the fields it
 * does not set at their defaults.
 */
#pragma once

#include "core/journal/CommentJournal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace quillora::testing {

// A journal entry for `resourceId`, at a fixed time.
inline core::JournalEntry journalEntryFor(const QString& resourceId, const QString& comment,
                                          int stars = 5) {
    core::JournalEntry entry;
    entry.resourceId = resourceId;
    entry.title = QStringLiteral("资源 ") + resourceId;
    entry.stars = stars;
    entry.comment = comment;
    // A time cut to whole seconds would differ from this one.
    entry.time = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 123), Qt::UTC);
    return entry;
}

} // namespace quillora::testing
