/*
 * Fills the batch list's comments and ratings one row at a time on the event loop, without
 * blocking the window. generate() decides whether filled cells may be overwritten and start() sets
 * up the run; generateRows() then completes the row at m_row directly, or after its comment thread
 * has arrived. Either path advances m_row only once the row is complete and then arms m_nextRow
 * for the next one. The end of the list, a stop and a failed read all go through finish(), which
 * clears the run's state.
 */
#include "batch/CommentGenerator.h"

#include "batch/BatchListView.h"
#include "batch/CommentGeneratorGroup.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "comments/SpinSynonyms.h"
#include "comments/SynonymTable.h"
#include "run/BatchListModel.h"
#include "run/MemberSession.h"
#include "run/RowGeneration.h"
#include "site/CommentThreadReader.h"
#include "site/ResourceFetch.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "ui/CommonTexts.h"
#include "ui/MessageBoxes.h"

#include <QFileInfo>

#include <QPushButton>
#include <algorithm>

namespace quillora::batch {

CommentGenerator::CommentGenerator(BatchContext& context, run::BatchListModel& model,
                                   batch::BatchListView& view, CommentGeneratorGroup& group,
                                   std::vector<ControlSwitch::Control> controls,
                                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_model(model)
    , m_view(view)
    , m_group(group)
    , m_controls(std::move(controls))
    , m_dialogParent(dialogParent) {
    // The body uses m_controls, as the `controls` parameter has been moved from. The group's own
    // two buttons go ahead of the caller's controls.
    m_controls.insert(m_controls.begin(), {ControlSwitch::of(&m_group.stopButton(), true),
                                           ControlSwitch::of(&m_group.generateButton(), false)});
    // Single-shot, because the next row may be scheduled only when the present one is complete; a
    // repeating timer would request the same row's thread again while it is still being read.
    m_nextRow.setSingleShot(true);
    m_nextRow.setInterval(0);
    connect(&m_nextRow, &QTimer::timeout, this, &CommentGenerator::generateRows);
}

// Asks before filled cells are replaced. The question is answered through callbacks, so a further
// call can come while it is open and is ignored.
void CommentGenerator::generate() {
    if (m_running || m_model.count() == 0 || ui::isOpen(m_question)) {
        return;
    }
    const CommentGeneratorOptions options = m_group.options();
    const int filled = static_cast<int>(
        std::count_if(m_model.entries().cbegin(), m_model.entries().cend(),
                      [&options](const run::BatchEntry& entry) {
                          // A filled comment counts only if comments are to be generated. A filled
                          // rating counts whatever the options, because completeRow() asks for the
                          // fixed rating when ratings are not generated: a row with rating "4" and
                          // no comment counts even with both options off.
                          return (options.generateComments && !entry.comment.trimmed().isEmpty()) ||
                                 !entry.rating.trimmed().isEmpty();
                      }));
    if (filled == 0) {
        start(false);
        return;
    }
    // Both %1 marks get the same number, since arg() replaces every occurrence of the lowest
    // marker. The cancel choice has no action, so no run starts.
    m_question = ui::askChoice(&m_dialogParent, QMessageBox::Question, QStringLiteral("生成"),
                               QStringLiteral("有 %1 条已填写了评论或评分。覆盖已填写的 %1 条？\n"
                                              "选“只填空白的”则只填写还空着的评论和评分。")
                                   .arg(filled),
                               this,
                               {{QStringLiteral("覆盖(&O)"),
                                 [this] {
                                     start(true);
                                 }},
                                {QStringLiteral("只填空白的(&E)"),
                                 [this] {
                                     start(false);
                                 }},
                                {QStringLiteral("取消"), {}}});
}

void CommentGenerator::start(bool overwrite) {
    // Checked again here because the list may have been emptied while the question was open.
    if (m_running || m_model.count() == 0) {
        return;
    }
    // Must be cleared before generateRows(), which would otherwise end the run at once: finish()
    // leaves the flag set.
    m_stopRequested = false;
    m_running = true;
    m_row = 0;
    m_overwrite = overwrite;
    m_rows.reset();
    m_switched.emplace(m_controls);
    generateRows();
}

// Sets the two buttons even when no run is going. During a run, finish() also cancels the thread
// being read, and that row is left uncompleted.
void CommentGenerator::stopGenerating() {
    m_group.generateButton().setEnabled(true);
    m_group.stopButton().setEnabled(false);
    m_stopRequested = true;
    if (m_running) {
        finish(std::nullopt);
    }
}

void CommentGenerator::generateRows() {
    // One row per turn of the event loop, so that a stop comes between two rows; a thread is
    // read asynchronously and its row is finished when it arrives.
    if (!m_running) {
        return;
    }
    // The count is read on each turn, so a list that has become shorter ends the run instead of
    // being read past its end.
    if (m_stopRequested || m_row >= m_model.count()) {
        finish(std::nullopt);
        return;
    }
    const CommentGeneratorOptions options = m_group.options();
    // A score is fetched only if the rating depends on it and may be written. With ratings taken
    // from the score and no overwriting, a row with empty score and rating needs the thread; one
    // with score "4" or rating "5" does not.
    const bool scoreFromThread =
        options.generateRatings &&
        options.ratingSource == CommentGeneratorOptions::RatingSource::FromScore &&
        m_model.entry(m_row).score.isEmpty() &&
        (m_overwrite || m_model.entry(m_row).rating.trimmed().isEmpty());
    // Generating comments reads the thread for either comment source, even if the row already has
    // a comment.
    if (options.generateComments || scoreFromThread) {
        readThread(m_row, options);
        return;
    }
    completeRow(m_row, options, std::nullopt);
    ++m_row;
    m_nextRow.start();
}

// Requests the row's thread and returns; the rest happens in the answer's handler. The handler
// holds copies of the row and options as they were at the request, so an option changed meanwhile
// counts from the next row.
void CommentGenerator::readThread(int row, const CommentGeneratorOptions& options) {
    site::SiteSession& session = m_context.member.site();
    m_thread = session.get(
        site::commentThreadAddress(session.addresses(), m_model.entry(row).resourceId), {}, this);
    connect(m_thread, &site::SiteReply::finished, this,
            [this, row, options](const site::SiteAnswer& answer) {
                // Going on after a cancel would advance m_row and arm the timer for a run that is
                // over.
                if (answer.cancelled) {
                    return; // the run has ended
                }
                // The error is caught here because an exception must not pass from a slot into
                // Qt's event loop. One failed read ends the whole run; rows completed before it
                // keep their values.
                try {
                    site::requirePage(answer);
                } catch (const site::SiteError& error) {
                    finish(error.text());
                    return;
                }
                // The thread is stored before completeRow(), which takes the row's score from the
                // model.
                const QStringList comments =
                    m_model.setThread(row, site::decodeCommentThread(answer.body));
                m_view.selectOnly(row);
                completeRow(row, options, comments);
                ++m_row;
                m_nextRow.start();
            });
}

// Turns the options into a RowGeneration and writes back what was made. `threadComments` is
// nullopt if no thread was read, which differs from an empty list for a thread that was read.
void CommentGenerator::completeRow(int row, const CommentGeneratorOptions& options,
                                   const std::optional<QStringList>& threadComments) {
    using Options = CommentGeneratorOptions;
    run::RowGeneration how;
    // Comments off with random ratings on, for example, gives Keep and RandomThreeToFive.
    how.comments = !options.generateComments ? run::RowGeneration::Comments::Keep
                   : options.commentSource == Options::CommentSource::Library
                       ? run::RowGeneration::Comments::Library
                       : run::RowGeneration::Comments::CopyAndSpin;
    how.rating = !options.generateRatings ? run::RowGeneration::Rating::Fixed
                 : options.ratingSource == Options::RatingSource::RandomThreeToFive
                     ? run::RowGeneration::Rating::RandomThreeToFive
                     : run::RowGeneration::Rating::FromScore;
    how.fixedRating = options.fixedRating;
    how.libraryPath = m_context.libraryPath;
    how.overwrite = m_overwrite;
    // Built at the first completed row from the list as it is then, and kept until finish(); later
    // rows only change its settings.
    if (!m_rows) {
        m_rows.emplace(how, m_model.reviewCheck(), m_context.random,
                       &m_context.member.ownComments(), m_model.entries());
    }
    m_rows->setHow(how); // the options are read afresh for every row
    const run::BatchEntry& entry = m_model.entry(row);
    // toInt() gives 0 for a score that is empty or not a number.
    const run::GeneratedRow made =
        m_rows->generate({entry.resourceId, entry.name, entry.comment, entry.rating,
                          entry.score.toInt(), threadComments});
    // Values that were not made leave their cells as they are, and an empty note does not erase an
    // earlier one.
    if (made.comment) {
        m_model.setComment(row, *made.comment);
    }
    if (made.rating) {
        m_model.setRating(row, QString::number(*made.rating));
    }
    if (!made.note.isEmpty()) {
        m_model.setNote(row, made.note);
    }
}

// Ends the run for every cause; only a failure passes `error`. m_running is cleared first, so a
// generateRows() call that still arrives does nothing.
void CommentGenerator::finish(std::optional<QString> error) {
    m_running = false;
    m_rows.reset();
    m_nextRow.stop();
    m_stopRequested = true;
    if (m_thread) {
        m_thread->cancel();
    }
    // Let go before the error box is shown, so that the controls are not held switched because of
    // it.
    m_switched.reset();
    if (error) {
        ui::showErrorBox(&m_dialogParent, *error);
    }
}

} // namespace quillora::batch
