#pragma once

#include "site/DownloadEntry.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStandardItemModel;

namespace quillora::ui {
class MessageBar;
class StarBox;
class ReportTableView;
struct UnitState;
} // namespace quillora::ui
namespace quillora::site {
class SiteSession;
class ResourceReadJob;
struct ResourcePage;
struct ResourceRead;
struct SiteAnswer;
} // namespace quillora::site

namespace quillora::lists {

class DescriptionView;

// The page "单个评论": one resource of the history with its type, title, score, description
// and recent comments, and the post of one star rating with one comment for it.
class SingleCommentPage final : public QWidget {
    Q_OBJECT
public:
    // `intervalText` reads the download list's interval label, which gates posting.
    SingleCommentPage(ui::UnitState& state, site::SiteSession& session,
                      std::function<QString()> intervalText, QWidget* parent = nullptr);

    // Reads the entry's resource page and comment thread, then brings the page forward: with
    // the resource ready for a post when both were read, otherwise with no resource and the
    // reason. Acts only on pending entries.
    void openResource(const site::DownloadEntry& entry);

    // Makes posting unavailable for `reason` (empty: available again).
    void setBlocked(const QString& reason);

    // The post button's caption and state, as the countdown sets them.
    void setPostButton(const QString& caption, bool enabled);

    // Shows no resource (another account's session begins).
    void clearResource();

    // The recent comments' column widths, kept between runs of the program.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The page was filled and wants to be shown (and enabled).
    void opened();
    // The success notice was closed: the entry with this link is rated.
    void entryPosted(const QString& link);

private:
    void submitComment();
    void copyClickedComment(const QModelIndex& index);
    void resourceRead(const site::ResourceRead& read);
    void postAnswered(const site::SiteAnswer& answer);
    void showResource(const QString& link, const site::ResourcePage& page, const QString& thread);
    void showNoResource(const QString& message);
    bool hasResource() const;

    ui::UnitState& m_state;
    site::SiteSession& m_session;
    std::function<QString()> m_intervalText;
    ui::MessageBar* m_messages = nullptr; // outcomes and refusals, in the page
    QLabel* m_typeIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_score = nullptr;
    DescriptionView* m_description = nullptr;
    QStandardItemModel* m_comments = nullptr;
    ui::ReportTableView* m_commentList = nullptr;
    QLineEdit* m_comment = nullptr;
    ui::StarBox* m_stars = nullptr;
    site::ResourceReadJob* m_reading = nullptr; // while a resource loads
    QString m_readingName;                      // its name in the history
    bool m_posting = false;                     // while a post waits for its answer
    QString m_blockedReason;                    // why posting is unavailable now
    QPushButton* m_post = nullptr;
};

} // namespace quillora::lists
