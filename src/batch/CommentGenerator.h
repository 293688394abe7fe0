#pragma once

#include "batch/BatchContext.h"
#include "batch/CommentGeneratorOptions.h"
#include "batch/ControlSwitch.h"

#include <QObject>

#include <optional>
#include <vector>

class QWidget;

namespace quillora::site {
class HttpRequest;
}
namespace quillora::comments {
class SynonymTable;
}
namespace quillora::batch {

class BatchListModel;
class BatchListView;
class CommentGeneratorGroup;

// "生成": fills the batch list's scores, comments and ratings from the resources' comment
// threads, the synonym spinner and the comment library. It reads the site, never posts.
class CommentGenerator final : public QObject {
    Q_OBJECT
public:
    // `controls`: what a run switches while it goes, besides "生成" and "停止".
    CommentGenerator(BatchContext& context, batch::BatchListModel& model,
                     batch::BatchListView& view, CommentGeneratorGroup& group,
                     std::vector<ControlSwitch::Control> controls, QWidget& dialogParent);

    bool running() const { return m_running; }

    void generate(); // the run
    void stopGenerating();
    bool stopRequested() const { return m_stopRequested; }

private:
    void generateRows(site::HttpRequest& request, const comments::SynonymTable& synonyms);
    int readThread(site::HttpRequest& request, int row, QString* thread = nullptr);
    void pickFromLibrary(int row, int score);
    std::optional<int> rating(site::HttpRequest& request, int row,
                              const CommentGeneratorOptions& options);

    BatchContext& m_context;
    batch::BatchListModel& m_model;
    batch::BatchListView& m_view;
    CommentGeneratorGroup& m_group;
    std::vector<ControlSwitch::Control> m_controls;
    QWidget& m_dialogParent;
    bool m_running = false;
    bool m_stopRequested = true; // until a run starts, and again once it has ended
};

} // namespace quillora::batch
