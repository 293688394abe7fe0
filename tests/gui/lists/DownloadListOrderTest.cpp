#include "core/MemberSession.h"
#include "gui/lists/DownloadListModel.h"
#include "gui/lists/DownloadListPage.h"
#include "site/SiteSession.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtTest/QTest>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

using namespace quillora;
using lists::DownloadListModel;

namespace {

// The list's order as a plain QSortFilterProxyModel gives it: the search through
// setFilterFixedString on the names, any case; 序号, 下载次数 and 资源积分 as numbers read from the
// shown text at each comparison, a text that is no number after every number either way.
class PlainOrder final : public QSortFilterProxyModel {
public:
    PlainOrder() {
        setFilterKeyColumn(DownloadListModel::Name);
        setFilterCaseSensitivity(Qt::CaseInsensitive);
        setSortCaseSensitivity(Qt::CaseInsensitive);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        if (DownloadListModel::isNumeric(left.column())) {
            const std::optional<qint64> first = number(left);
            const std::optional<qint64> second = number(right);
            if (first && second) {
                return *first < *second;
            }
            if (first || second) {
                return sortOrder() == Qt::AscendingOrder ? first.has_value() : second.has_value();
            }
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }

private:
    static std::optional<qint64> number(const QModelIndex& index) {
        bool ok = false;
        const qint64 value = index.data().toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
};

site::DownloadEntry entry(const char* name, const char* time, const char* count, const char* points,
                          QStringView status, int id) {
    return {QString::fromUtf8(name),
            QStringLiteral("zip文件"),
            QString::fromUtf8(time),
            QString::fromUtf8(count),
            QString::fromUtf8(points),
            status.toString(),
            QStringLiteral("/detail/someone/%1").arg(id)};
}

// Ties in every column, names that differ only in case, numbers of one to three digits, a
// number with spaces around it, a negative one, and texts that are no number.
site::DownloadEntries cases() {
    using namespace site::RatingStatus;
    return {
        entry("Qt 入门", "2019-03-01 12:00:00", "9", "10", Pending, 1),
        entry("qt 进阶", "2019-03-01 12:00:00", "10", "2", Rated, 2),
        entry("算法导论", "2019-02-28 08:00:00", "100", "10", Pending, 3),
        entry("QT 入门", "2020-01-01 00:00:00", " 7 ", "两分", TooEarly, 4),
        entry("数据库", "2019-03-01 12:00:00", "9", "", Pending, 5),
        entry("a 资源", "2018-12-31 23:59:59", "-3", "0", Deleted, 6),
        entry("B 资源", "2019-03-01 12:00:00", "1", "002", Pending, 7),
        entry("b 资源", "2019-03-01 12:00:01", "九", "2", Pending, 8),
        entry("算法", "2019-03-01 12:00:00", "10", "免费", Rated, 9),
        entry("资源 10", "2019-03-01 12:00:00", "1", "10", Pending, 10),
    };
}

// The entries' ids (their links' last part) in the order given, for a readable failure.
std::string idsOf(const site::DownloadEntries& entries) {
    QStringList ids;
    for (const site::DownloadEntry& e : entries) {
        ids.append(e.link.section(u'/', -1));
    }
    return ids.join(u' ').toStdString();
}

class DownloadListOrderTest : public ::testing::Test {
protected:
    site::SiteSession siteSession{
        *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:1"))};
    core::MemberSession member{siteSession, {}};
    lists::DownloadListPage page{member, siteSession.addresses()};
    QTableView* list = page.findChild<QTableView*>(QStringLiteral("downloadList"));
    QLineEdit* search = page.findChild<QLineEdit*>(QStringLiteral("downloadSearchEdit"));

    // The plain proxy, taken through the same steps as the page.
    DownloadListModel plainRows;
    PlainOrder plain;

    void SetUp() override {
        member.history().replace(cases());
        page.show();
        plainRows.setRows(member.history().entries());
        plain.setSourceModel(&plainRows);
        plain.sort(DownloadListModel::Number, Qt::AscendingOrder);
    }

    void showPendingOnly(bool pendingOnly) {
        page.findChild<QRadioButton*>(pendingOnly ? QStringLiteral("showPendingButton")
                                                  : QStringLiteral("showAllButton"))
            ->click();
        plainRows.setRows(pendingOnly ? member.history().pending() : member.history().entries());
    }
    void searchFor(const QString& text) {
        search->setText(text);
        plain.setFilterFixedString(text);
    }
    void sortBy(int column, Qt::SortOrder order) {
        list->sortByColumn(column, order);
        plain.sort(column, order);
    }

    std::string plainIds() const {
        QStringList ids;
        for (int row = 0; row < plain.rowCount(); ++row) {
            ids.append(
                plain.index(row, DownloadListModel::Link).data().toString().section(u'/', -1));
        }
        return ids.join(u' ').toStdString();
    }
};

} // namespace

// Every column sorts both ways, with and without a search and the pending filter, showing the
// rows a plain proxy shows in its order after the same steps: equal rows keep the order they were
// shown in, rows a search brings back come after the equal ones still shown.
TEST_F(DownloadListOrderTest, SortsAndSearchesAsAPlainProxyDoes) {
    const QString searches[] = {QString(),           QStringLiteral("qt"),   QStringLiteral("资源"),
                                QStringLiteral("B"), QStringLiteral("没有"), QStringLiteral("q"),
                                QStringLiteral("算")};
    int compared = 0;
    const auto compare = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const std::string expected = plainIds();
        EXPECT_EQ(idsOf(page.shownEntries()), expected);
        compared += expected.empty() ? 0 : 1;
    };
    for (const bool pendingOnly : {false, true}) {
        showPendingOnly(pendingOnly);
        compare(pendingOnly ? "pending only" : "all");
        for (const QString& text : searches) {
            searchFor(text);
            compare("search " + text.toStdString());
            for (int column = 0; column < DownloadListModel::ColumnCount; ++column) {
                for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    sortBy(column, order);
                    compare("search " + text.toStdString() + ", column " + std::to_string(column) +
                            ", order " + std::to_string(order));
                }
            }
        }
    }
    // Steps in a seeded random order: searches that narrow and widen over sorted rows.
    std::mt19937 random(31);
    for (int step = 0; step < 300; ++step) {
        const int kind = static_cast<int>(random() % 5);
        if (kind == 0) {
            showPendingOnly(random() % 2 == 0);
        } else if (kind <= 2) {
            searchFor(searches[random() % std::size(searches)]);
        } else {
            sortBy(static_cast<int>(random() % DownloadListModel::ColumnCount),
                   random() % 2 == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        compare("random step " + std::to_string(step));
    }
    EXPECT_GT(compared, 300); // the cases show rows
}

// The numbers sort as numbers: 9 before 10 before 100, not as texts; the texts that are no
// number come after them either way, by their texts; equal ones keep the site's order.
TEST_F(DownloadListOrderTest, NumbersOfDifferentLengthsSortAsNumbers) {
    struct Case {
        int column;
        Qt::SortOrder order;
        QList<int> ids;
    };
    const Case table[] = {
        {DownloadListModel::Count, Qt::AscendingOrder, {6, 7, 10, 4, 1, 5, 2, 9, 3, 8}},
        {DownloadListModel::Count, Qt::DescendingOrder, {3, 2, 9, 1, 5, 4, 7, 10, 6, 8}},
        {DownloadListModel::Points, Qt::AscendingOrder, {6, 2, 7, 8, 1, 3, 10, 5, 4, 9}},
        {DownloadListModel::Points, Qt::DescendingOrder, {1, 3, 10, 2, 7, 8, 6, 9, 4, 5}},
        {DownloadListModel::Number, Qt::DescendingOrder, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", order " << c.order);
        list->sortByColumn(DownloadListModel::Number, Qt::AscendingOrder); // the site's order
        list->sortByColumn(c.column, c.order);
        QStringList ids;
        for (const int id : c.ids) {
            ids.append(QString::number(id));
        }
        const std::string expected = ids.join(u' ').toStdString();
        EXPECT_EQ(idsOf(page.shownEntries()), expected);
    }
}

// A search keeps the selected row selected and current while it is shown; the count follows;
// the hidden column stays hidden.
TEST_F(DownloadListOrderTest, ASearchKeepsTheSelectedRowAndTheCountFollows) {
    list->sortByColumn(DownloadListModel::Points, Qt::DescendingOrder);
    const site::DownloadEntries shown = page.shownEntries();
    const auto at = std::find_if(shown.cbegin(), shown.cend(), [](const site::DownloadEntry& e) {
        return e.link == u"/detail/someone/4";
    });
    ASSERT_NE(at, shown.cend());
    const int row = static_cast<int>(at - shown.cbegin());
    list->selectionModel()->setCurrentIndex(list->model()->index(row, DownloadListModel::Name),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    auto* count = page.findChild<QLabel*>(QStringLiteral("downloadRowCountLabel"));
    struct Case {
        const char* text;
        int shown;
        bool selected;
    };
    const Case table[] = {{"q", 3, true}, {"qt 入", 2, true}, {"算法", 2, false}, {"", 10, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        search->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(count->text(), QStringLiteral("显示 %1 / 共 10 条").arg(c.shown));
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        if (c.selected) {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.first().siblingAtColumn(DownloadListModel::Link).data().toString(),
                      QStringLiteral("/detail/someone/4"));
            EXPECT_EQ(list->currentIndex().row(), selected.first().row());
        } else {
            EXPECT_TRUE(selected.isEmpty());
        }
        EXPECT_TRUE(list->isColumnHidden(DownloadListModel::Link));
    }
}
