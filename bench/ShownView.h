#pragma once
// What the list benchmarks share: an interaction counts from the input until the shown widget
// has been painted with its answer (offscreen), and each benchmark checks the rows it works on.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <string>

namespace quillora::bench {

// Runs what the input left to the event loop (the view's delayed layout, the count's text) and
// paints `shown` with its children at once.
inline void paintAnswer(QWidget& shown) {
    QCoreApplication::processEvents();
    shown.repaint();
}

// False, and the benchmark skipped with the reason, when `model` shows another number of rows.
inline bool holdsRows(benchmark::State& state, const QAbstractItemModel& model, int rows,
                      const char* when) {
    if (model.rowCount() == rows) {
        return true;
    }
    state.SkipWithError((std::string(when) + ": " + std::to_string(model.rowCount()) +
                         " rows shown, " + std::to_string(rows) + " expected")
                            .c_str());
    return false;
}

// One key typed into `target` (a printable character or a key such as Backspace).
inline void typeKey(QWidget& target, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &release);
}

// A left click on the middle of `section` of `header`, as the member sorts by it.
inline void clickSection(QHeaderView& header, int section) {
    const QPointF at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2.0,
                     header.height() / 2.0);
    const QPointF global = header.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(header.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(header.viewport(), &release);
}

// The references' second search: a plain proxy whose search text filters every row again in one
// layout change (QSortFilterProxyModel::invalidate), not through setFilterFixedString's removal and
// insertion of each run of rows.
class OneLayoutSearch final : public QSortFilterProxyModel {
public:
    void setSearchText(const QString& text) {
        m_text = text;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        return m_text.isEmpty() || sourceModel()
                                       ->index(sourceRow, filterKeyColumn(), sourceParent)
                                       .data(filterRole())
                                       .toString()
                                       .contains(m_text, Qt::CaseInsensitive);
    }

private:
    QString m_text;
};

// The search of a bare reference: setFilterFixedString, or one layout change.
inline void setSearch(QSortFilterProxyModel& proxy, const QString& text) {
    proxy.setFilterFixedString(text);
}
inline void setSearch(OneLayoutSearch& proxy, const QString& text) {
    proxy.setSearchText(text);
}

// A bare reference's search for `key` over its `rows` (`bare.proxy` shown in `bare.view`): timed
// from the key until the view is painted with the `matching` rows; emptied again untimed.
template <typename Bare>
void timeBareSearch(benchmark::State& state, Bare& bare, const QString& key, int rows,
                    int matching) {
    if (!holdsRows(state, bare.proxy, rows, "before")) {
        return;
    }
    for (auto _ : state) {
        setSearch(bare.proxy, key);
        paintAnswer(bare.view);
        state.PauseTiming();
        const bool right = holdsRows(state, bare.proxy, matching, "after");
        setSearch(bare.proxy, QString());
        paintAnswer(bare.view);
        state.ResumeTiming();
        if (!right) {
            return;
        }
    }
}

// The same search erased back to empty: timed from the erasing until all `rows` are painted.
template <typename Bare>
void timeBareEraseBack(benchmark::State& state, Bare& bare, const QString& key, int rows,
                       int matching) {
    for (auto _ : state) {
        state.PauseTiming();
        setSearch(bare.proxy, key);
        paintAnswer(bare.view);
        if (!holdsRows(state, bare.proxy, matching, "before")) {
            return;
        }
        state.ResumeTiming();
        setSearch(bare.proxy, QString());
        paintAnswer(bare.view);
    }
    holdsRows(state, bare.proxy, rows, "after");
}

} // namespace quillora::bench
