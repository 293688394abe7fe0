#pragma once

#include "gui/batch/CommentGeneratorOptions.h"

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSettings;
class QPushButton;

namespace quillora::widgets {
class StarBox;
}

namespace quillora::batch {

// "自动生成": the generator's options and its buttons, and "编辑评论列表".
class CommentGeneratorGroup final : public QGroupBox {
    Q_OBJECT
public:
    explicit CommentGeneratorGroup(QWidget* parent = nullptr);

    CommentGeneratorOptions options() const;
    // Comments from "随机从文件中选取" from now on.
    void chooseLibrary();

    // The options, kept between runs of the program. A restored "自动生成评论内容" was
    // switched on after its disclaimer had been accepted, so it is not asked again.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);

    QPushButton& generateButton() const { return *m_generate; }
    QPushButton& stopButton() const { return *m_stop; }
    QPushButton& editLibraryButton() const { return *m_editLibrary; }

private:
    void toggleCommentGeneration(bool checked);
    void toggleRatingGeneration(bool checked);

    QCheckBox* m_comments = nullptr;
    QWidget* m_commentSources = nullptr;
    QButtonGroup* m_commentSource = nullptr;
    QLabel* m_ratingLabel = nullptr;
    widgets::StarBox* m_fixedRating = nullptr;
    QCheckBox* m_ratings = nullptr;
    QWidget* m_ratingSources = nullptr;
    QButtonGroup* m_ratingSource = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_editLibrary = nullptr;
};

} // namespace quillora::batch
