#include "gui/batch/GenerationControls.h"

#include "core/MemberSession.h"
#include "core/batch/BatchList.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/CommentGeneratorGroup.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"

#include <algorithm>

namespace quillora::batch {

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
    if (m_running || m_list.count() == 0 || widgets::isOpen(m_question)) {
        return;
    }
    const CommentGeneratorOptions options = m_group.options();
    const int filled = static_cast<int>(
        std::count_if(m_list.entries().cbegin(), m_list.entries().cend(),
                      [&options](const core::BatchEntry& entry) {
                          return (options.generateComments && !entry.comment.trimmed().isEmpty()) ||
                                 entry.rating != 0;
                      }));
    if (filled == 0) {
        start(false);
        return;
    }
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
        if (threadRead) {
            m_view.selectOnly(row);
        }
    });
    connect(m_job, &core::BatchGenerationJob::finished, this,
            [this](const core::BatchGenerationResult& result) { finish(result.error); });
    m_job->start();
}

void GenerationControls::stopGenerating() {
    m_stopRequested = true;
    if (m_running) {
        finish(std::nullopt);
    }
}

core::RowGeneration GenerationControls::rowGeneration() const {
    using Options = CommentGeneratorOptions;
    const Options options = m_group.options();
    core::RowGeneration how;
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
    how.overwrite = m_overwrite;
    return how;
}

void GenerationControls::finish(std::optional<QString> error) {
    m_running = false;
    m_stopRequested = true;
    if (m_job) {
        m_job->disconnect(this); // its finished() belongs to this run, which ends here
        m_job->cancel();
        m_job = nullptr;
    }
    m_availability->setGenerating(false);
    if (error) {
        widgets::showErrorBox(&m_dialogParent, *error);
    }
}

} // namespace quillora::batch
