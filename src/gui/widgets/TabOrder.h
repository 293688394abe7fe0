#pragma once

#include <QList>

class QWidget;

namespace quillora::widgets {

// Sets the Tab order of the controls inside `regions` to follow the regions' order, each
// region's own controls kept in their present order. A region is a control or a widget that
// holds controls; the order after the last region's last control is left as it was.
void setTabOrderByRegions(const QList<QWidget*>& regions);

} // namespace quillora::widgets
