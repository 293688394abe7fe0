#include "gui/widgets/ReportTableView.h"

#include "gui/widgets/KeyboardRowMenu.h"

#include <QHeaderView>
#include <QPalette>

namespace quillora::widgets {

ReportTableView::ReportTableView(QWidget* parent)
    : QTableView(parent) {
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; the arrow keys move within it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(18);
    // Columns the member can widen; the last one takes what the window gives.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(24);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    setCornerButtonEnabled(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection keeps its colour when the list loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    // Shift+F10 and the menu key open the current row's menu, as a right click on it does.
    new KeyboardRowMenu(*this);
}

void ReportTableView::setColumnWidths(const QList<int>& widths) {
    QHeaderView* header = horizontalHeader();
    bool stretching = false;
    for (int column = 0; column < widths.size(); ++column) {
        const int width = widths[column];
        setColumnHidden(column, width == 0);
        if (width == Stretch) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
            stretching = true;
        } else if (width == FitContent) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            setColumnWidth(column, width);
        }
    }
    // The stretching columns take the spare width, not the last one.
    header->setStretchLastSection(!stretching);
}

} // namespace quillora::widgets
