#pragma once

#include <QGroupBox>

class QLineEdit;
class QPushButton;

namespace quillora::ui {
class StarBox;
}

namespace quillora::batch {

class BatchListModel;
class BatchListView;

// "评论设置": the selected row's comment and rating by hand, and walking the rows.
class BatchListEditor final : public QGroupBox {
    Q_OBJECT
public:
    BatchListEditor(BatchListModel& model, BatchListView& view, QWidget* parent = nullptr);

    // "上一条", "下一条" and "保存内容" together; the batch run and the generator switch them.
    void setButtonsEnabled(bool enabled);

    void showSelectedRow();
    void previousRow(); // previous
    void nextRow();     // next
    void saveRow();     // save

private:
    void load(int row);
    void moveTo(int row);
    void notice(const QString& text);

    BatchListModel& m_model;
    BatchListView& m_view;
    QLineEdit* m_comment = nullptr;
    ui::StarBox* m_rating = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace quillora::batch
