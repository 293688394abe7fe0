/*
 * Declares the group box in which the user chooses how rows are filled. CommentGenerator takes the
 * choices through options() and switches the generate and stop buttons through the references
 * given out here.
 */
#pragma once

#include "batch/CommentGeneratorOptions.h"

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace quillora::ui {
class StarBox;
}

namespace quillora::batch {

// "自动生成": the generator's options and its buttons, and "编辑评论列表".
class CommentGeneratorGroup final : public QGroupBox {
    Q_OBJECT
public:
    explicit CommentGeneratorGroup(QWidget* parent = nullptr);

    // Returns a copy of the choices. The generator calls it for its question and again for each
    // row, so a change during a run counts from a later row.
    CommentGeneratorOptions options() const;

    // These return references to members that start as null, so the constructor has to create the
    // buttons before anyone asks for them.
    QPushButton& generateButton() const { return *m_generate; }       // Button7
    QPushButton& stopButton() const { return *m_stop; }               // Button8
    QPushButton& editLibraryButton() const { return *m_editLibrary; } // Button12

private:
    void sCheckBox2Click(bool checked);
    void sCheckBox3Click(bool checked);

    QCheckBox* m_comments = nullptr;     // sCheckBox2
    QWidget* m_commentSources = nullptr; // sRadioGroup1
    // A QButtonGroup draws nothing; it only manages the buttons, so a separate widget is kept
    // beside it.
    QButtonGroup* m_commentSource = nullptr;
    QLabel* m_ratingLabel = nullptr;      // Label14
    ui::StarBox* m_fixedRating = nullptr; // ComboBox3
    QCheckBox* m_ratings = nullptr;       // sCheckBox3
    QWidget* m_ratingSources = nullptr;   // sRadioGroup2
    QButtonGroup* m_ratingSource = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_editLibrary = nullptr;
};

} // namespace quillora::batch
