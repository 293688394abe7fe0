/*
 * Leads a generation run from the button to its end. generate() may first ask about copied
 * comments, then about rows already filled in, and the answers lead to start(), which creates the
 * job and tells the session's availability. Both the job's finished signal and stopGenerating()
 * end in finish(), which resets the flags, lets go of the job and reports an error if there is
 * one. The options are read afresh at each stage, while the overwrite answer is fixed for the
 * whole run.
 */
#include "gui/batch/GenerationControls.h"

#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "core/MemberSession.h"
#include "core/batch/BatchList.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/CommentGeneratorGroup.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"

#include <algorithm>
#include <numeric>

namespace quillora::batch {

// Being a child of dialogParent, this object is deleted with it at the latest. The list, view,
// group and context are plain references and must outlive it; the availability is held by a
// QPointer, so the destructor can tell whether it still exists.
GenerationControls::GenerationControls(BatchContext& context, core::BatchList& list,
                                       batch::BatchListView& view, CommentGeneratorGroup& group,
                                       QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_list(list)
    , m_view(view)
    , m_group(group)
    , m_availability(&context.member.availability())
    , m_dialogParent(dialogParent) {}

GenerationControls::~GenerationControls() {
    // A run that never ended leaves nothing held back.
    if (m_availability) {
        m_availability->setGenerating(false);
    }
}

void GenerationControls::generate() {
    // Besides a run under way and an empty list, a question still on screen blocks a new one, so
    // repeated clicks do not stack boxes.
    if (m_running || m_list.count() == 0 || widgets::isOpen(m_question)) {
        return;
    }
    const CommentGeneratorOptions options = m_group.options();
    if (options.generateComments &&
        options.commentSource == CommentGeneratorOptions::CommentSource::CopyFromThread) {
        askAboutCopies();
        return;
    }
    askAboutFilledRows();
}

void GenerationControls::askAboutCopies() {
    // Choosing the library changes the group's radio button before going on, so the change shows
    // in the window and later options() calls see it. Both answers lead to the question about
    // filled rows; cancelling carries no action, and no run starts.
    m_question = widgets::askChoice(
        &m_dialogParent, QMessageBox::Warning, QStringLiteral("生成"),
        QStringLiteral("“随机复制一个评论”把资源下别人的评论换几个近义词后填进来，"
                       "预检会判它“照搬他人评论”，不能通过，站点的审核同样不收。\n%1\n"
                       "改用评论库中的评论？")
            .arg(libraryState()),
        this,
        {{QStringLiteral("改用评论库(&L)"),
          [this] {
              m_group.chooseLibrary();
              askAboutFilledRows();
          }},
         {QStringLiteral("仍然复制(&C)"),
          [this] {
              askAboutFilledRows();
          }},
         {QStringLiteral("取消"), {}}},
        2);
}

QString GenerationControls::libraryState() const {
    const comments::CommentLibrary library(m_context.libraryPath);
    // Without a configured path the library is not looked up at all; both cases give the same
    // advice.
    if (m_context.libraryPath.isEmpty() || !library.isPresent()) {
        return QStringLiteral("评论库还不存在：改用它之前，先用“编辑评论列表”建好评论库并写入评论，"
                              "否则行会留空。");
    }
    try {
        const comments::CommentLibrary::Counts counts = library.countComments();
        // The starting value sets the type of the sum, so qsizetype{0} keeps it from being
        // narrowed to int. Counts of 3, 0 and 4 give 7.
        const qsizetype total = std::accumulate(counts.cbegin(), counts.cend(), qsizetype{0});
        if (total == 0) {
            return QStringLiteral("评论库现在是空的：改用它之前，先用“编辑评论列表”写入评论，"
                                  "否则行会留空。");
        }
        return QStringLiteral("评论库中有 %1 条评论，每条只用一次。").arg(total);
    } catch (const comments::CommentLibraryError&) {
        // An unreadable library becomes a sentence in the question instead of an exception, so the
        // member can still choose to copy or cancel.
        return QStringLiteral(
            "评论库现在读不出来：先用“编辑评论列表”改好它，否则改用它也生成不了评论。");
    }
}

void GenerationControls::askAboutFilledRows() {
    // Checked again because this can run from an answer to the earlier question, when the list or
    // the run may have changed since generate() looked.
    if (m_running || m_list.count() == 0) {
        return;
    }
    const CommentGeneratorOptions options = m_group.options();
    const int filled = static_cast<int>(
        std::count_if(m_list.entries().cbegin(), m_list.entries().cend(),
                      [&options](const core::BatchEntry& entry) {
                          // An existing comment matters only if comments are to be generated, and
                          // one of spaces alone counts as empty. A rating matters in either case,
                          // since rowGeneration() supplies a fixed rating even when generation is
                          // off. With comment generation off, a row with a comment but rating 0 is
                          // not counted.
                          return (options.generateComments && !entry.comment.trimmed().isEmpty()) ||
                                 entry.rating != 0;
                      }));
    if (filled == 0) {
        start(false);
        return;
    }
    // One arg() call fills both %1 markers, so four filled rows show 4 twice.
    m_question =
        widgets::askChoice(&m_dialogParent, QMessageBox::Question, QStringLiteral("生成"),
                           QStringLiteral("有 %1 条已填写了评论或评分。覆盖已填写的 %1 条？\n"
                                          "选“只填空白的”则只填写还空着的评论和评分。")
                               .arg(filled),
                           this,
                           {{QStringLiteral("覆盖这 %1 条(&O)").arg(filled),
                             [this] {
                                 start(true);
                             }},
                            {QStringLiteral("只填空白的(&E)"),
                             [this] {
                                 start(false);
                             }},
                            {QStringLiteral("取消"), {}}},
                           2);
}

void GenerationControls::start(bool overwrite) {
    if (m_running || m_list.count() == 0) {
        return;
    }
    // The flags are set before the availability is told, so whatever reacts to it already finds
    // running() true.
    m_stopRequested = false;
    m_running = true;
    m_overwrite = overwrite;
    m_availability->setGenerating(true);
    // Deletes itself once finished; a stop disconnects it first.
    const auto how = [this] {
        return rowGeneration();
    };
    m_job = new core::BatchGenerationJob(m_context.member.site(),
                                         {.list = m_list,
                                          .random = m_context.random,
                                          .journal = &m_context.member.ownComments(),
                                          .how = how},
                                         this);
    connect(m_job, &core::BatchGenerationJob::rowFilled, this, [this](int row, bool threadRead) {
        // The selection follows only rows whose thread was read; rows filled without reading leave
        // it where it is.
        if (threadRead) {
            m_view.selectOnly(row);
        }
    });
    connect(m_job, &core::BatchGenerationJob::finished, this,
            [this](const core::BatchGenerationResult& result) { finish(result.error); });
    // Started after both connections are made, so a signal sent during start() is not lost.
    m_job->start();
}

void GenerationControls::stopGenerating() {
    m_stopRequested = true;
    // Without a run there is nothing to end, and only the flag is set. Passing no error ends the
    // run without a message box.
    if (m_running) {
        finish(std::nullopt);
    }
}

core::RowGeneration GenerationControls::rowGeneration() const {
    using Options = CommentGeneratorOptions;
    const Options options = m_group.options();
    core::RowGeneration how;
    // The check box decides first: when it is off, comments are kept whatever source is selected.
    // In the same way, a rating that is not generated becomes Fixed, with the star box's value.
    how.comments = !options.generateComments ? core::RowGeneration::Comments::Keep
                   : options.commentSource == Options::CommentSource::Library
                       ? core::RowGeneration::Comments::Library
                       : core::RowGeneration::Comments::CopyAndSpin;
    how.rating = !options.generateRatings ? core::RowGeneration::Rating::Fixed
                 : options.ratingSource == Options::RatingSource::RandomThreeToFive
                     ? core::RowGeneration::Rating::RandomThreeToFive
                     : core::RowGeneration::Rating::FromScore;
    how.fixedRating = options.fixedRating;
    how.libraryPath = m_context.libraryPath;
    // Taken from the member's answer at the start, unlike the options above, so it stays the same
    // for each row of the run.
    how.overwrite = m_overwrite;
    return how;
}

void GenerationControls::finish(std::optional<QString> error) {
    m_running = false;
    m_stopRequested = true;
    if (m_job) {
        // Disconnected before cancel(), so a finished signal sent by the cancelling cannot bring
        // control back into this method.
        m_job->disconnect(this); // its finished() belongs to this run, which ends here
        m_job->cancel();
        m_job = nullptr;
    }
    // Comes after the flags are reset and before the error box, so the controls that follow the
    // availability are released before the member reads the message.
    m_availability->setGenerating(false);
    if (error) {
        widgets::showErrorBox(&m_dialogParent, *error);
    }
}

} // namespace quillora::batch
