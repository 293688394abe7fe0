#pragma once

#include "gui/batch/BatchContext.h"
#include "gui/batch/CommentGeneratorOptions.h"
#include "gui/batch/ControlSwitch.h"

#include "core/batch/BatchGenerationJob.h"
#include "core/batch/RowGeneration.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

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
class CommentGenerator final : public QObject {
    Q_OBJECT
public:
    // `controls`: what a run switches while it goes, besides "生成" and "停止".
    CommentGenerator(BatchContext& context, core::BatchList& list, batch::BatchListView& view,
                     CommentGeneratorGroup& group, std::vector<ControlSwitch::Control> controls,
                     QWidget& dialogParent);

    bool running() const { return m_running; }

    // The run; when rows hold comments or ratings the member filled in, it asks first whether
    // to overwrite them or fill the empty ones only.
    void generate();
    void stopGenerating();
    bool stopRequested() const { return m_stopRequested; }

private:
    void start(bool overwrite);
    // How the next row is filled: the options as they stand now.
    core::RowGeneration rowGeneration() const;
    void finish(std::optional<QString> error);

    BatchContext& m_context;
    core::BatchList& m_list;
    batch::BatchListView& m_view;
    CommentGeneratorGroup& m_group;
    std::vector<ControlSwitch::Control> m_controls;
    QWidget& m_dialogParent;
    bool m_running = false;
    bool m_stopRequested = true;             // until a run starts, and again once it has ended
    std::optional<ControlSwitch> m_switched; // the controls, while the run goes
    bool m_overwrite = false;
    QPointer<QMessageBox> m_question;
    QPointer<core::BatchGenerationJob> m_job; // the run under way
};

} // namespace quillora::batch
