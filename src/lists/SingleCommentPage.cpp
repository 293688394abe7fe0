/*
 * Opens one pending resource, shows its description and recent comments, and posts the member's
 * comment with a rating. openResource() starts a read job, and resourceRead() fills or empties the
 * page and emits opened(). submitComment() makes the checks and sends the request, and
 * postAnswered() turns the site's answer into a message, a button state and, where the resource
 * counts as rated, entryPosted(). The path and id of the shown resource live in the shared unit
 * state and are what a post is built from. A running read or post makes hasResource() false, which
 * holds back further posts.
 */
#include "lists/SingleCommentPage.h"

#include "lists/DescriptionView.h"
#include "resources/WindowResources.h"
#include "site/CommentPost.h"
#include "site/CommentThreadReader.h"
#include "site/ResourceFetch.h"
#include "site/ResourceReadJob.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "ui/MessageBar.h"
#include "ui/PlainLabel.h"
#include "ui/ReportTableView.h"
#include "ui/StarBox.h"
#include "ui/UnitState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace quillora::lists {

namespace {

QString intervalMessage(int seconds) {
    return QStringLiteral("两次评论需要间隔60秒，还剩") + QString::number(seconds) +
           QStringLiteral("秒可评价");
}

// The item has no owner until appendRow() gives it to the model. The tooltip repeats the text
// because a narrow column may cut it.
QStandardItem* plainItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setToolTip(text);
    return item;
}

} // namespace

// The interval text comes as a function because it changes while the countdown runs; each check
// asks for it anew. Both state and session are kept as references and must outlive the page.
SingleCommentPage::SingleCommentPage(ui::UnitState& state, site::SiteSession& session,
                                     std::function<QString()> intervalText, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_session(session)
    , m_intervalText(std::move(intervalText)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    m_messages = new ui::MessageBar(this);
    m_messages->setObjectName(QStringLiteral("singleCommentMessages"));
    layout->addWidget(m_messages);

    auto* head = new QHBoxLayout;
    head->addWidget(ui::plainLabel(QStringLiteral("资源名称："), "resourceNameCaption", this));
    m_typeIcon = ui::plainLabel(QString(), "resourceTypeIcon", this);
    m_typeIcon->setFixedSize(16, 16);
    m_typeIcon->setAccessibleName(QStringLiteral("资源类型图标"));
    head->addWidget(m_typeIcon);
    m_title = ui::plainLabel(QString(), "resourceTitleLabel", this);
    m_title->setFixedWidth(430);
    head->addWidget(m_title);
    head->addStretch();
    head->addWidget(ui::plainLabel(QStringLiteral("资源得分："), "resourceScoreCaption", this));
    m_score = ui::plainLabel(QString(), "resourceScoreLabel", this);
    m_score->setFixedWidth(40);
    head->addWidget(m_score);
    layout->addLayout(head);

    layout->addWidget(ui::plainLabel(QStringLiteral("资源简介："), "descriptionCaption", this));
    m_description = new DescriptionView(this);
    m_description->setObjectName(QStringLiteral("descriptionView"));
    m_description->setAccessibleName(QStringLiteral("资源简介"));
    m_description->setFixedHeight(110);
    layout->addWidget(m_description);

    layout->addWidget(ui::plainLabel(QStringLiteral("最近评论："), "recentCommentsCaption", this));
    // The order of these four columns matters: copyClickedComment() takes the comment's text from
    // column 3.
    m_comments = new QStandardItemModel(0, 4, this);
    m_comments->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("评论时间"),
                                           QStringLiteral("评论人"), QStringLiteral("评论内容")});
    m_commentList = new ui::ReportTableView(this);
    m_commentList->setObjectName(QStringLiteral("recentCommentList"));
    m_commentList->setAccessibleName(QStringLiteral("最近评论"));
    m_commentList->setModel(m_comments);
    m_commentList->setColumnWidths({39, 80, 85, 400});
    layout->addWidget(m_commentList, 1);

    auto* post = new QHBoxLayout;
    QLabel* commentCaption = ui::plainLabel(QStringLiteral("评论内容："), "commentCaption", this);
    post->addWidget(commentCaption);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("commentEdit"));
    m_comment->setAccessibleName(QStringLiteral("评论内容"));
    // A line edit otherwise stops at 32767 characters and would cut a longer text.
    m_comment->setMaxLength(std::numeric_limits<int>::max());
    commentCaption->setBuddy(m_comment);
    post->addWidget(m_comment, 1);
    m_stars = new ui::StarBox(this);
    m_stars->setObjectName(QStringLiteral("starBox"));
    m_stars->setAccessibleName(QStringLiteral("评分"));
    post->addWidget(m_stars);
    m_post = new QPushButton(QStringLiteral("评论"), this);
    m_post->setObjectName(QStringLiteral("postCommentButton"));
    m_post->setEnabled(false);
    post->addWidget(m_post);
    layout->addLayout(post);

    connect(m_post, &QPushButton::clicked, this, &SingleCommentPage::submitComment);
    // Ctrl+Enter in the comment field posts, as the button would.
    m_comment->installEventFilter(this);
    connect(m_commentList, &QTableView::clicked, this, &SingleCommentPage::copyClickedComment);
}

void SingleCommentPage::clearResource() {
    if (m_reading) {
        m_reading->cancel();
        // Deletion waits for the event loop, as the job may still be in the middle of its own
        // work. The pointer is cleared at once, because hasResource() takes a non-null one as a
        // read under way.
        m_reading->deleteLater();
        m_reading = nullptr;
    }
    showNoResource(QString());
    m_comment->clear();
    m_messages->hide();
    m_post->setEnabled(false);
}

void SingleCommentPage::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("recentComments/columns"),
                      m_commentList->horizontalHeader()->saveState());
}

void SingleCommentPage::restoreState(const QSettings& settings) {
    m_commentList->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("recentComments/columns")).toByteArray());
}

bool SingleCommentPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comment && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The flag is tested rather than compared for equality, since Enter on the number pad
        // carries a keypad modifier as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            if (m_post->isEnabled()) {
                submitComment();
            }
            // Ctrl+Enter is used up even while the button is off, so the field does not see it as
            // a plain Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SingleCommentPage::openResource(const site::DownloadEntry& entry) {
    if (entry.status != site::RatingStatus::Pending) {
        return;
    }
    // All or nothing: the page shows a resource only when its page and its thread were both
    // read, so a post always goes to the resource whose title is shown. Nothing can be posted
    // while a resource loads.
    if (m_reading) {
        m_reading->cancel();
        m_reading->deleteLater();
    }
    m_post->setEnabled(false);
    // The name is kept for the error message: when the read fails there is no page to take a title
    // from.
    m_readingName = entry.name;
    m_reading = new site::ResourceReadJob(m_session, entry.link, this);
    // Connected before the start, so that a job which finishes at once is still heard. Until then
    // the previous resource stays on the page, but the non-null m_reading keeps it from being
    // posted to.
    connect(m_reading, &site::ResourceReadJob::finished, this, &SingleCommentPage::resourceRead);
    m_reading->start();
}

void SingleCommentPage::resourceRead(const site::ResourceRead& read) {
    // This runs inside the job's own signal, so the job must not be deleted directly. The pointer
    // is cleared before opened() goes out, so that receivers do not find a read still running.
    m_reading->deleteLater();
    m_reading = nullptr;
    // The comment and the stars start afresh with every finished read, even a failed one, so
    // nothing typed for one resource is posted to the next.
    m_comment->clear();
    m_stars->setRating(ui::StarBox::HighestRating);
    m_post->setText(QStringLiteral("评论"));
    if (!read.ok()) {
        const QString message =
            QStringLiteral("未能打开资源“%1”：%2").arg(m_readingName, *read.error);
        showNoResource(message);
        // The signal is emitted after a failure too, so it does not mean that a resource is there;
        // hasResource() tells that.
        Q_EMIT opened();
        m_messages->showMessage(ui::MessageBar::Kind::Error, message);
        return;
    }
    m_messages->hide();
    showResource(read.link, *read.page, read.thread);
    Q_EMIT opened();
    // The interval is not looked at here, so the button can be on while the countdown runs;
    // submitComment() checks it again before sending.
    m_post->setEnabled(m_blockedReason.isEmpty());
}

void SingleCommentPage::showResource(const QString& link, const site::ResourcePage& page,
                                     const QString& thread) {
    m_typeIcon->clear();
    m_typeIcon->setPixmap(resources::WindowResources::typeIcon(page.iconIndex).pixmap(16, 16));
    m_title->setText(page.title);
    m_title->setToolTip(page.title);
    m_post->setToolTip(QStringLiteral("评论：") + page.title);
    m_description->clear();
    // A page without a description leaves the view empty instead of showing the previous
    // resource's text.
    if (page.descriptionDocument) {
        m_description->setHtml(*page.descriptionDocument);
    }
    // Path and id change together with the title above, as the post takes both from here.
    m_state.currentResourcePath = link;
    m_state.currentResourceId = site::resourceIdFromLink(link);

    // The old rows must go first, because the numbers below come from the row count: with 0 rows
    // the first comment gets number 1, and with 1 row the next gets 2.
    m_comments->removeRows(0, m_comments->rowCount());
    m_score->setText(QString::number(site::resourceScore(thread)) + QStringLiteral("星"));
    for (const site::SiteComment& comment : site::readSiteComments(thread)) {
        m_comments->appendRow({plainItem(QString::number(m_comments->rowCount() + 1)),
                               plainItem(comment.time), plainItem(comment.user),
                               plainItem(comment.content)});
    }
}

void SingleCommentPage::showNoResource(const QString& message) {
    // Clearing the id is what stops posting, as hasResource() tests it; the rest only empties the
    // display.
    m_state.currentResourcePath.clear();
    m_state.currentResourceId.clear();
    m_typeIcon->clear();
    m_title->clear();
    m_title->setToolTip(QString());
    m_post->setToolTip(QString());
    m_score->clear();
    m_description->clear();
    m_description->setPlainText(message);
    m_comments->removeRows(0, m_comments->rowCount());
}

// Means ready to be posted to, not merely shown: with a resource on the page it is still false
// while another one loads or a post awaits its answer.
bool SingleCommentPage::hasResource() const {
    return !m_state.currentResourceId.isEmpty() && m_reading == nullptr && !m_posting;
}

// An empty reason lifts the block, but the button comes on only if a resource is ready and the
// interval is over. The tooltip gives the reason while blocked, the resource's title when one is
// ready, and nothing otherwise.
void SingleCommentPage::setBlocked(const QString& reason) {
    m_blockedReason = reason;
    // The comparison is with the exact wording of DownloadListPage::MayRate; if one text changes,
    // the other must follow or the button stays off.
    m_post->setEnabled(hasResource() && reason.isEmpty() && m_intervalText() == u"可评价");
    m_post->setToolTip(
        reason.isEmpty() && hasResource() ? QStringLiteral("评论：") + m_title->text() : reason);
}

void SingleCommentPage::setPostButton(const QString& caption, bool enabled) {
    m_post->setText(caption);
    // The caption is taken as given, but enabled is only a wish: a countdown that ends during a
    // post or under a block does not turn the button on.
    m_post->setEnabled(enabled && hasResource() && m_blockedReason.isEmpty());
}

void SingleCommentPage::copyClickedComment(const QModelIndex& index) {
    if (index.isValid() && m_comments->rowCount() > 0) {
        m_comment->setText(m_comments->item(index.row(), 3)->text());
    }
}

// Repeats every condition, since the button's state does not cover them all. An empty comment is
// ignored silently; the other refusals put their reason in the message bar.
void SingleCommentPage::submitComment() {
    if (m_comment->text().isEmpty()) {
        return;
    }
    if (!m_blockedReason.isEmpty()) {
        m_messages->showMessage(ui::MessageBar::Kind::Information, m_blockedReason);
        return;
    }
    if (!hasResource()) {
        m_messages->showMessage(
            ui::MessageBar::Kind::Information,
            QStringLiteral("尚未打开资源：请在下载资源列表中双击一个待评价的资源"));
        return;
    }
    if (m_intervalText() != u"可评价") {
        m_messages->showMessage(ui::MessageBar::Kind::Information,
                                intervalMessage(m_state.commentCooldown));
        return;
    }
    site::PostExchange post;
    // Building the request can fail. Nothing has been sent by then, so the button and m_posting
    // stay as they were and the member can correct the text.
    try {
        post = site::postExchange(m_session.addresses(), m_state.currentResourceId,
                                  m_state.currentResourcePath, m_comment->text(),
                                  QString::number(m_stars->rating()));
    } catch (const site::SiteError& error) {
        m_messages->showMessage(ui::MessageBar::Kind::Error, error.text());
        return;
    }
    // Set before the request goes out, so that neither a second Ctrl+Enter nor a tick of the
    // countdown can start the same post twice.
    m_posting = true;
    m_post->setEnabled(false);
    m_messages->showMessage(ui::MessageBar::Kind::Information, QStringLiteral("正在发表评论……"));
    site::SiteReply* reply = m_session.get(post.address, post.headers, this);
    // The connection is made after the request, so it relies on the reply not finishing before
    // get() returns.
    connect(reply, &site::SiteReply::finished, this, [this, reply](const site::SiteAnswer& answer) {
        reply->deleteLater();
        // Must be cleared before postAnswered(), because setPostButton() asks hasResource(), which
        // is false while a post runs. The button state set next is provisional: postAnswered()
        // sets it again for each outcome.
        m_posting = false;
        m_post->setEnabled(m_blockedReason.isEmpty());
        postAnswered(answer);
    });
}

void SingleCommentPage::postAnswered(const site::SiteAnswer& answer) {
    using Kind = ui::MessageBar::Kind;
    // Unless the comment is in, the member may edit it and post again once the site's interval
    // allows.
    const auto mayRetry = [this] {
        // Both tests are needed. After an unknown outcome the pacer has just begun a new wait
        // while the label may still say that posting is allowed; the label alone would let the
        // member post again at once.
        setPostButton(QStringLiteral("评论"),
                      m_intervalText() == u"可评价" && m_state.pacer.remaining().count() <= 0);
    };
    site::PostOutcome outcome{};
    try {
        outcome = site::postOutcomeOf(answer);
    } catch (const site::SiteError& error) {
        m_messages->showMessage(Kind::Error, QStringLiteral("评论未发表：") + error.text());
        mayRetry();
        return;
    }
    switch (outcome) {
    case site::PostOutcome::Posted:
        setPostButton(QStringLiteral("成功"), false);
        // The pacer learns of the post before entryPosted() goes out, so a receiver that starts
        // the countdown reads the new waiting time, not the old one.
        m_state.pacer.recordPost();
        m_messages->showMessage(Kind::Positive, QStringLiteral("发表评论成功：") + m_title->text());
        Q_EMIT entryPosted(m_state.currentResourcePath);
        break;
    case site::PostOutcome::AlreadyCommented:
        // The site has this member's comment already: the history learns it is rated.
        setPostButton(QStringLiteral("已评价"), false);
        m_messages->showMessage(Kind::Warning, QStringLiteral("您已经发表过评论"));
        Q_EMIT entryPosted(m_state.currentResourcePath);
        break;
    case site::PostOutcome::TooSoon:
        m_messages->showMessage(
            Kind::Warning,
            m_state.commentCooldown > 0
                ? intervalMessage(m_state.commentCooldown)
                : QStringLiteral("站点拒绝了评论：两次评论需要间隔60秒，请稍后再试"));
        mayRetry();
        break;
    case site::PostOutcome::Unknown:
        // It may have reached the site: the site's interval may have begun.
        m_state.pacer.recordPost();
        m_messages->showMessage(Kind::Warning,
                                QStringLiteral("评论结果未知：站点的回应不完整，评论可能已经发表。"
                                               "请先在资源页面上查看，再决定是否重新评论"));
        mayRetry();
        break;
    case site::PostOutcome::Unrecognised:
        m_messages->showMessage(
            Kind::Error,
            QStringLiteral("评论未确认：站点的回应无法识别（可能未登录或登录已失效），请稍后再试"));
        // The pacer is left alone here, so the button comes back at once if no earlier wait is
        // running.
        mayRetry();
        break;
    }
}

} // namespace quillora::lists
