/*
 * Fills the rows in order while reading their threads ahead. Two cursors move over the list:
 * fillWindow() sends reads from m_nextToRequest until the window is full, and fillNextRow() fills
 * the row at m_nextToFill, one per timer turn. An answer goes through threadRead() into m_replies,
 * which holds it until its row's turn. The setters and signals can run a receiver that calls
 * cancel(), so m_running is checked again after them. Every ending goes through finish().
 */
#include "core/batch/BatchGenerationJob.h"

#include "comments/CommentLibraryError.h"
#include "core/batch/BatchList.h"
#include "site/ThreadReadJob.h"

#include <algorithm>

namespace quillora::core {

BatchGenerationJob::BatchGenerationJob(site::SiteSession& session, Setup setup, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_setup(std::move(setup)) {
    // With no slot at all, fillWindow() would send nothing and a row that needs its thread would
    // wait for ever.
    m_setup.maxInFlight = std::max(1, m_setup.maxInFlight);
    m_nextRow.setSingleShot(true);
    // Starting a single-shot timer that is already pending only restarts it, so several callers
    // still bring one turn.
    m_nextRow.setInterval(0);
    connect(&m_nextRow, &QTimer::timeout, this, &BatchGenerationJob::fillNextRow);
}

BatchGenerationJob::~BatchGenerationJob() = default; // the reads in flight are children

void BatchGenerationJob::start() {
    if (m_running || m_ended) {
        return;
    }
    m_running = true;
    m_clock.start();
    // The count is fixed here: rows appended during the run are not filled.
    m_rows = m_setup.list.count();
    m_generator.emplace(m_setup.how(), m_setup.list.reviewCheck(), m_setup.random, m_setup.journal,
                        m_setup.list.entries());
    try {
        m_generator->readLibrary();
    } catch (const comments::CommentLibraryError& error) {
        finish(error.message()); // before any row is filled or any thread asked for
        return;
    }
    fillWindow();
    m_nextRow.start();
}

void BatchGenerationJob::cancel() {
    if (m_running) {
        finish(std::nullopt, true);
    }
}

void BatchGenerationJob::request(int row) {
    auto* read = new site::ThreadReadJob(m_session, m_setup.list.entry(row).resourceId, this);
    // Entered before start(), so that the answer finds its row in flight however soon it comes.
    m_replies.sent(row, read);
    connect(read, &site::ThreadReadJob::finished, this,
            [this, row](const site::ThreadRead& thread) {
                if (thread.cancelled) {
                    return; // a thread no longer wanted, already dropped
                }
                m_replies.answered(row);
                threadRead(row, thread);
            });
    read->start();
}

void BatchGenerationJob::threadRead(int row, const site::ThreadRead& read) {
    if (!m_running) {
        return;
    }
    if (read.ok()) {
        m_replies.keep(row, read.thread);
    } else {
        m_replies.failAt(row, *read.error); // rows after it are not filled any more
    }
    fillWindow();
    // Only an answer the next row waits for brings a turn. With row 3 next, an answer for row 5 is
    // just kept; the answer for row 3 starts the turn, and fillNextRow() then goes on by itself.
    if (const auto& failure = m_replies.failure();
        row == m_nextToFill || (failure && failure->at == m_nextToFill)) {
        m_nextRow.start();
    }
}

void BatchGenerationJob::fillWindow() {
    m_nextToRequest = std::max(m_nextToRequest, m_nextToFill);
    while (m_running && m_replies.inFlightCount() < m_setup.maxInFlight) {
        // A late read comes before the failure check: with a failure at row 9 and row 6 next, row
        // 6 must still be filled. When the window is full the flag stays set, and the next answer
        // sends the read.
        if (m_lateRead) {
            m_lateRead = false;
            request(m_nextToFill);
            continue;
        }
        if (m_replies.failure() || m_nextToRequest >= m_rows) {
            return;
        }
        // The row counts as looked at even when it needs no thread; a later change of options is
        // caught by m_lateRead.
        const int row = m_nextToRequest++;
        if (needsThread(m_setup.how(), m_setup.list.entry(row))) {
            request(row);
        }
    }
}

void BatchGenerationJob::fillNextRow() {
    if (!m_running) {
        return;
    }
    if (const auto& failure = m_replies.failure(); failure && m_nextToFill >= failure->at) {
        // A copy, because a receiver of markUnread()'s signal may cancel, and finish() clears the
        // replies.
        const QString error = failure->text;
        markUnread(static_cast<int>(failure->at), error);
        if (m_running) {   // a receiver of the list's signals may have cancelled
            finish(error); // every row before the failed one is filled
        }
        return;
    }
    // The list may have shrunk: a run started on 10 rows of which 3 were removed ends after 7.
    if (m_nextToFill >= std::min(m_rows, m_setup.list.count())) {
        finish(std::nullopt);
        return;
    }
    const int row = m_nextToFill;
    const RowGeneration how = m_setup.how();
    const std::optional<QString> read = m_replies.take(row);
    if (!read) {
        if (m_replies.inFlight(row) || m_lateRead) {
            return; // its answer brings the turn back
        }
        // Neither read nor in flight: the row was passed when the options needed no thread. If
        // they do now, the turn ends here and the answer starts it again.
        if (needsThread(how, m_setup.list.entry(row))) {
            m_lateRead = true;
            fillWindow();
            return;
        }
    }
    ++m_nextToFill;
    std::optional<QStringList> thread;
    if (read) {
        thread = m_setup.list.setThread(row, *read);
        if (!m_running) {
            return; // a receiver of the list's signals cancelled
        }
    }
    // Counted before fill(), since a cancel from within it makes finish() copy m_filled at once,
    // while the row is still completed.
    ++m_filled;
    try {
        fill(row, how, thread); // the row is completed even when a receiver cancels meanwhile
    } catch (const comments::CommentLibraryError& error) {
        if (m_running) {
            --m_filled; // the library the row needed cannot be read: the row is left as it was
            finish(error.message());
        }
        return;
    }
    if (!m_running) {
        return;
    }
    Q_EMIT rowFilled(row, thread.has_value());
    if (!m_running) {
        return;
    }
    fillWindow();
    m_nextRow.start();
}

void BatchGenerationJob::fill(int row, const RowGeneration& how,
                              const std::optional<QStringList>& thread) {
    BatchList& list = m_setup.list;
    m_generator->setHow(how);
    const BatchEntry& entry = list.entry(row);
    // The generator is done before the first setter emits; a cancel from there resets m_generator.
    const GeneratedRow made =
        m_generator->generate({entry.resourceId, entry.name, entry.comment, entry.rating,
                               entry.score.value_or(0), thread});
    if (made.comment) {
        list.setComment(row, *made.comment);
    }
    if (made.rating) {
        list.setRating(row, *made.rating);
    }
    // Set last, because setComment() clears the reasons when the new comment is not blank.
    if (!made.ungenerated.isEmpty()) {
        list.setUngenerated(row, made.ungenerated);
    }
}

void BatchGenerationJob::markUnread(int row, const QString& error) {
    const RowGeneration how = m_setup.how();
    if (row >= m_setup.list.count() || how.comments == RowGeneration::Comments::Keep) {
        return;
    }
    if (const BatchEntry& entry = m_setup.list.entry(row);
        how.overwrite || entry.comment.trimmed().isEmpty()) {
        m_setup.list.setUngenerated(row, {{UngeneratedCause::ThreadUnreadable, 0, error}});
    }
}

void BatchGenerationJob::finish(std::optional<QString> error, bool cancelled) {
    // Cleared first, so that a late answer or turn finds the run over and changes nothing.
    m_running = false;
    m_ended = true;
    m_nextRow.stop();
    m_replies.clear();
    m_generator.reset();
    BatchGenerationResult result;
    result.elapsedMs = m_clock.elapsed();
    result.rowsFilled = m_filled;
    result.error = std::move(error);
    result.cancelled = cancelled && !result.error;
    // From the event loop: finish() may be reached from within cancel() or a receiver's slot.
    QTimer::singleShot(0, this, [this, result] {
        Q_EMIT finished(result);
        deleteLater();
    });
}

} // namespace quillora::core
