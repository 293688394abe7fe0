#pragma once

#include "core/batch/RowGeneration.h"
#include "site/HistoryFetchJob.h"
#include "site/OrderedReplies.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace quillora::comments {
class CommentIndex;
class RandomSource;
} // namespace quillora::comments

namespace quillora::site {
class SiteSession;
class ThreadReadJob;
struct ThreadRead;
} // namespace quillora::site

namespace quillora::core {

class BatchList;

struct BatchGenerationResult {
    qint64 elapsedMs = 0;
    int rowsFilled = 0;
    // The failed thread read that ended the run; the rows before its row are filled.
    std::optional<QString> error;
    bool cancelled = false; // ended by cancel()

    bool interrupted() const { return error.has_value() || cancelled; }
};

// Fills every row of a batch list with the row generator, reading the rows' comment threads
// with at most `maxInFlight` exchanges at a time (as many as the history fetch keeps). Rows go
// to the generator strictly in row order, one per turn of the event loop, as their threads
// arrive: a row whose thread came early waits for the rows before it, and a row that needs no
// thread waits its turn too, since a row's choices depend on the rows before it (a library
// comment is not taken twice while others remain). How a row is filled is asked afresh for every
// row (`how`), so a change of the options takes effect from the next row filled.
//
// A failed read ends the run once the rows before its row are filled: that row and the rows after
// it stay as they were, and the reads for them are cancelled; that row, when it was to get a
// comment, says why it has none.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within start() or cancel()); the job then deletes itself. Callers never delete it: they
// keep a QPointer to cancel it. After cancel() no row is filled; cancel() after finished()
// changes nothing.
class BatchGenerationJob final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        BatchList& list;
        comments::RandomSource& random;
        const comments::CommentIndex* journal = nullptr; // the member's earlier comments
        std::function<RowGeneration()> how;              // read for every row
        int maxInFlight = site::HistoryFetchJob::DefaultMaxInFlight;
    };

    BatchGenerationJob(site::SiteSession& session, Setup setup, QObject* parent = nullptr);
    ~BatchGenerationJob() override;

    // Fills the rows the list holds now.
    void start();
    // Ends the run at once: finished() follows with `cancelled` set.
    void cancel();

    bool running() const { return m_running; }

Q_SIGNALS:
    // `row` is filled; `threadRead`: its thread was read (its score written).
    void rowFilled(int row, bool threadRead);
    void finished(const quillora::core::BatchGenerationResult& result);

private:
    void request(int row);
    void threadRead(int row, const site::ThreadRead& read);
    void fillWindow();
    void fillNextRow();
    void fill(int row, const RowGeneration& how, const std::optional<QStringList>& thread);
    // The row whose thread could not be read says so, when it was to get a comment.
    void markUnread(int row, const QString& error);
    void finish(std::optional<QString> error, bool cancelled = false);

    site::SiteSession& m_session;
    Setup m_setup;
    bool m_running = false;
    bool m_ended = false; // finished() is on its way or sent
    QElapsedTimer m_clock;
    int m_rows = 0;          // the rows the run fills
    int m_nextToFill = 0;    // rows before it are filled
    int m_nextToRequest = 0; // rows from here on are not yet looked at for a read
    int m_filled = 0;
    // The row next in turn needs its thread after all (the options changed after it was passed).
    bool m_lateRead = false;
    site::OrderedReplies<site::ThreadReadJob> m_replies; // by row: the decoded threads
    std::optional<RowGenerator> m_generator;
    QTimer m_nextRow; // the next row, on the next turn of the loop
};

} // namespace quillora::core
