#pragma once

#include <QTableView>

namespace quillora::widgets {

// A read-only report list: grid lines, whole-row single selection that stays visible without
// the focus, 18-pixel rows, no row header; names and comments take the spare width. Tab leaves
// it; Shift+F10 and the menu key open the current row's menu (KeyboardRowMenu).
class ReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit ReportTableView(QWidget* parent = nullptr);

    // A column that shares the width the others leave (names, comments).
    static constexpr int Stretch = -1;
    // A column as wide as its header and the cells shown (numbers, states, times).
    static constexpr int FitContent = -2;

    // Each column's width in pixels (the member can change it), Stretch or FitContent; 0 hides
    // the column.
    void setColumnWidths(const QList<int>& widths);
};

} // namespace quillora::widgets
