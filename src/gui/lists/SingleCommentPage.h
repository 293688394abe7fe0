#pragma once

#include "site/CommentPostJob.h"
#include "site/DownloadEntry.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStandardItemModel;

namespace quillora::widgets {
class MessageBar;
class StarBox;
class ReportTableView;
class CommentLengthLabel;
} // namespace quillora::widgets
namespace quillora::core {
class MemberSession;
}
namespace quillora::comments {
class CommentIndex;
struct ReviewVerdict;
} // namespace quillora::comments
namespace quillora::site {
class ResourceReadJob;
struct ResourcePage;
struct ResourceRead;
struct SiteAnswer;
} // namespace quillora::site

namespace quillora::lists {

class DescriptionView;

// The page "单个评论": one resource of the history with its type, title, score, description
// and recent comments, and the post of one star rating with one comment for it. The member's
// session decides when a comment may go out; a post's answer is credited to the resource it was
// for, whatever the page shows by then.
class SingleCommentPage final : public QWidget {
    Q_OBJECT
public:
    SingleCommentPage(core::MemberSession& member, QWidget* parent = nullptr);
    ~SingleCommentPage() override;

    // Reads the entry's resource page and comment thread, then brings the page forward: with
    // the resource ready for a post when both were read, otherwise with no resource and the
    // reason. Acts only on pending entries.
    void openResource(const site::DownloadEntry& entry);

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

private:
    void submitComment();
    // Posts the comment in the field, the review pre-check answered.
    void postComment();
    // The review pre-check of the comment in the field, for the resource shown.
    comments::ReviewVerdict reviewVerdict() const;
    // The verdict under the field; hidden without a comment or a resource.
    void showVerdict();
    // A click on a recent comment: the editor takes it whole when it holds nothing the member
    // typed; otherwise it goes in at the cursor. Either is one step of the editor's undo.
    void copyClickedComment(const QModelIndex& index);
    void resourceRead(const site::ResourceRead& read);
    void postAnswered(const site::CommentTarget& target, site::PostOutcome outcome,
                      const QString& error);
    void showResource(const QString& link, const site::ResourcePage& page, const QString& thread);
    void showNoResource(const QString& message);
    // The post button as the resource, the session's availability and the pacer have it now.
    void updatePostButton();
    bool shownIsRated() const;

    core::MemberSession& m_member;
    widgets::MessageBar* m_messages = nullptr; // outcomes and refusals, in the page
    QLabel* m_typeIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_score = nullptr;
    DescriptionView* m_description = nullptr;
    QStandardItemModel* m_comments = nullptr;
    widgets::ReportTableView* m_commentList = nullptr;
    QLineEdit* m_comment = nullptr;
    QString m_copiedComment; // the editor's text when it is a clicked comment, untouched
    widgets::CommentLengthLabel* m_commentLength = nullptr;
    widgets::StarBox* m_stars = nullptr;
    QLabel* m_verdict = nullptr;      // the review pre-check of the comment being typed
    QTimer m_verdictTimer;            // a moment after the last keystroke
    QPointer<QMessageBox> m_question; // asks before posting a comment that fails the check
    std::unique_ptr<comments::CommentIndex> m_thread; // the shown resource's comments
    std::optional<site::CommentTarget> m_shown;       // the resource shown, ready for a post
    QPointer<site::ResourceReadJob> m_reading;        // while a resource loads
    QString m_readingName;                            // its name in the history
    bool m_ownPost = false;                           // this page's post awaits its answer
    QPushButton* m_post = nullptr;
};

} // namespace quillora::lists
