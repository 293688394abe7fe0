#pragma once

#include "gui/batch/BatchContext.h"
#include "gui/batch/CommentGeneratorOptions.h"

#include "core/Availability.h"
#include "core/batch/BatchGenerationJob.h"
#include "core/batch/RowGeneration.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace quillora::core {
class BatchList;
}
namespace quillora::batch {

class BatchListView;
class CommentGeneratorGroup;

// "生成": fills the batch list's scores, comments and ratings from the resources' comment
// threads, the synonym spinner and the comment library. It reads the site, never posts; several
// threads are read at once, the rows are filled in row order, and stop ends the run at once.
// It tells the session's availability while it runs; the controls follow that.
class GenerationControls final : public QObject {
    Q_OBJECT
public:
    GenerationControls(BatchContext& context, core::BatchList& list, batch::BatchListView& view,
                       CommentGeneratorGroup& group, QWidget& dialogParent);
    ~GenerationControls() override;

    bool running() const { return m_running; }

    // The run. Copying from the resources' comments is asked about first: the copies fail the
    // pre-check, and the library is offered instead. When rows hold comments or ratings the
    // member filled in, it asks then whether to overwrite them or fill the empty ones only.
    void generate();
    void stopGenerating();
    bool stopRequested() const { return m_stopRequested; }

private:
    void askAboutCopies();
    // What the library holds, as the question about copies says it.
    QString libraryState() const;
    void askAboutFilledRows();
    void start(bool overwrite);
    // How the next row is filled: the options as they stand now.
    core::RowGeneration rowGeneration() const;
    void finish(std::optional<QString> error);

    BatchContext& m_context;
    core::BatchList& m_list;
    batch::BatchListView& m_view;
    CommentGeneratorGroup& m_group;
    QPointer<core::Availability> m_availability; // the session's; told while a run goes
    QWidget& m_dialogParent;
    bool m_running = false;
    bool m_stopRequested = true; // until a run starts, and again once it has ended
    bool m_overwrite = false;
    QPointer<QMessageBox> m_question;
    QPointer<core::BatchGenerationJob> m_job; // the run under way
};

} // namespace quillora::batch
