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

    void ListView3Click();
    void Button4Click(); // previous
    void Button5Click(); // next
    void Button6Click(); // save

private:
    void load(int row);
    void moveTo(int row);
    void notice(const QString& text);

    BatchListModel& m_model;
    BatchListView& m_view;
    QLineEdit* m_comment = nullptr;    // sEdit1
    ui::StarBox* m_rating = nullptr;   // ComboBox2
    QPushButton* m_previous = nullptr; // Button4
    QPushButton* m_next = nullptr;     // Button5
    QPushButton* m_save = nullptr;     // Button6
};

} // namespace quillora::batch
