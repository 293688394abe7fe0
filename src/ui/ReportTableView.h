#pragma once

#include <QTableView>

namespace quillora::ui {

// A read-only report list: grid lines, whole-row single selection that stays visible without
// the focus, 18-pixel rows, fixed column widths, no row header.
class ReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit ReportTableView(QWidget* parent = nullptr);

    // Fixes every column's width; a width of 0 hides the column.
    void setColumnWidths(const QList<int>& widths);
};

} // namespace quillora::ui
