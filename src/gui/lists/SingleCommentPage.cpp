/*
 * Shows one pending download with its description, score and recent comments, and posts the
 * member's comment on it. openResource() starts a read, and resourceRead() then fills the page or
 * empties it with the reason of the failure. m_shown holds the resource a post goes to; while it
 * is empty or m_reading is set, nothing is posted. submitComment() checks the input and may ask a
 * question, postComment() hands the comment to the member's poster, and postAnswered() reports the
 * outcome. updatePostButton() derives the button's text, tooltip and enabled state afresh from
 * this shared state.
 */
#include "gui/lists/SingleCommentPage.h"

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"

#include "core/MemberSession.h"
#include "core/posting/PostOutcomes.h"
#include "gui/lists/DescriptionView.h"
#include "gui/widgets/CommentLengthLabel.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/PlainLabel.h"
#include "gui/widgets/ReportTableView.h"
#include "gui/widgets/StarBox.h"
#include "resources/WindowResources.h"
#include "site/CommentPost.h"
#include "site/CommentThreadReader.h"
#include "site/ResourceFetch.h"
#include "site/ResourceReadJob.h"
#include "site/SiteError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace quillora::lists {

namespace {

QString intervalMessage(int seconds) {
    return QStringLiteral("两次评论需要间隔60秒，还剩") + QString::number(seconds) +
           QStringLiteral("秒可评价");
}

// The tooltip repeats the text because a column may be too narrow to show all of it.
QStandardItem* plainItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setToolTip(text);
    return item;
}

} // namespace

SingleCommentPage::SingleCommentPage(core::MemberSession& member, QWidget* parent)
    : QWidget(parent)
    , m_member(member) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    m_messages = new widgets::MessageBar(this);
    m_messages->setObjectName(QStringLiteral("singleCommentMessages"));
    layout->addWidget(m_messages);

    auto* head = new QHBoxLayout;
    head->addWidget(widgets::plainLabel(QStringLiteral("资源名称："), "resourceNameCaption", this));
    m_typeIcon = widgets::plainLabel(QString(), "resourceTypeIcon", this);
    m_typeIcon->setFixedSize(16, 16);
    m_typeIcon->setAccessibleName(QStringLiteral("资源类型图标"));
    head->addWidget(m_typeIcon);
    m_title = widgets::plainLabel(QString(), "resourceTitleLabel", this);
    m_title->setFixedWidth(430);
    head->addWidget(m_title);
    head->addStretch();
    head->addWidget(
        widgets::plainLabel(QStringLiteral("资源得分："), "resourceScoreCaption", this));
    m_score = widgets::plainLabel(QString(), "resourceScoreLabel", this);
    m_score->setFixedWidth(40);
    head->addWidget(m_score);
    layout->addLayout(head);

    QLabel* descriptionCaption =
        widgets::plainLabel(QStringLiteral("资源简介(&D)："), "descriptionCaption", this);
    layout->addWidget(descriptionCaption);
    m_description = new DescriptionView(this);
    // The buddy takes the focus when the caption's mnemonic is pressed. The letters D, L, N and K
    // of the captions and C of the button have to stay distinct.
    descriptionCaption->setBuddy(m_description);
    m_description->setObjectName(QStringLiteral("descriptionView"));
    m_description->setAccessibleName(QStringLiteral("资源简介"));
    m_description->setFixedHeight(110);
    layout->addWidget(m_description);

    QLabel* recentCaption =
        widgets::plainLabel(QStringLiteral("最近评论(&L)："), "recentCommentsCaption", this);
    layout->addWidget(recentCaption);
    m_comments = new QStandardItemModel(0, 4, this);
    m_comments->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("评论时间"),
                                           QStringLiteral("评论人"), QStringLiteral("评论内容")});
    m_commentList = new widgets::ReportTableView(this);
    m_commentList->setObjectName(QStringLiteral("recentCommentList"));
    m_commentList->setAccessibleName(QStringLiteral("最近评论"));
    m_commentList->setModel(m_comments);
    m_commentList->setColumnWidths(
        {widgets::ReportTableView::FitContent, widgets::ReportTableView::FitContent,
         widgets::ReportTableView::FitContent, widgets::ReportTableView::Stretch});
    recentCaption->setBuddy(m_commentList);
    // The stretch factor gives the comment list the height that is left over when the page grows.
    layout->addWidget(m_commentList, 1);

    auto* post = new QHBoxLayout;
    QLabel* commentCaption =
        widgets::plainLabel(QStringLiteral("评论内容(&N)："), "commentCaption", this);
    post->addWidget(commentCaption);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("commentEdit"));
    m_comment->setAccessibleName(QStringLiteral("评论内容"));
    // QLineEdit would otherwise cut the text at 32767 characters without a word. The length is
    // judged by m_commentLength instead, which blocks the post and says why.
    m_comment->setMaxLength(std::numeric_limits<int>::max());
    commentCaption->setBuddy(m_comment);
    post->addWidget(m_comment, 1);
    m_commentLength = new widgets::CommentLengthLabel(*m_comment, this);
    m_commentLength->setObjectName(QStringLiteral("commentLengthLabel"));
    post->addWidget(m_commentLength);
    m_stars = new widgets::StarBox(this);
    m_stars->setObjectName(QStringLiteral("starBox"));
    m_stars->setAccessibleName(QStringLiteral("评分"));
    QLabel* starsCaption = widgets::plainLabel(QStringLiteral("评分(&K)："), "starCaption", this);
    starsCaption->setBuddy(m_stars);
    post->addWidget(starsCaption);
    post->addWidget(m_stars);
    m_post = new QPushButton(this);
    m_post->setObjectName(QStringLiteral("postCommentButton"));
    m_post->setEnabled(false);
    // The size of its widest text, so that a countdown ticking on it never lays the page out.
    QSize widest;
    // expandedTo() keeps the larger width and the larger height of all the texts. The last text of
    // the list stays on the button as its first caption, so the order matters.
    for (const QString& text :
         {QStringLiteral("9999秒"), QStringLiteral("已评价"), QStringLiteral("评论(&C)")}) {
        m_post->setText(text);
        widest = widest.expandedTo(m_post->sizeHint());
    }
    m_post->setFixedSize(widest);
    post->addWidget(m_post);
    layout->addLayout(post);
    m_verdict = widgets::plainLabel(QString(), "reviewVerdictLabel", this);
    m_verdict->setWordWrap(true);
    m_verdict->hide();
    layout->addWidget(m_verdict);
    // The verdict follows the typing a moment after the last key, not at every key.
    m_verdictTimer.setSingleShot(true);
    m_verdictTimer.setInterval(300);
    connect(&m_verdictTimer, &QTimer::timeout, this, &SingleCommentPage::showVerdict);
    // Each change restarts the running timer: changes at 0, 100 and 200 ms lead to one check, at
    // 500 ms.
    connect(m_comment, &QLineEdit::textChanged, &m_verdictTimer, qOverload<>(&QTimer::start));
    // An answer changes the member's comments too: its own handler shows them then.
    connect(&m_member, &core::MemberSession::ownCommentsChanged, this, [this] {
        if (!m_member.poster().answering()) {
            showVerdict();
        }
    });

    connect(m_post, &QPushButton::clicked, this, &SingleCommentPage::submitComment);
    // Ctrl+Enter in the comment field posts, as the button would.
    m_comment->installEventFilter(this);
    connect(m_commentList, &QTableView::clicked, this, &SingleCommentPage::copyClickedComment);
    // The button follows the site's minute, the history (a rated resource is not posted again)
    // and the session's posts. An answer changes the minute and the history as it is applied:
    // the page hears of it once, when it is whole.
    const auto unlessAnswering = [this] {
        if (!m_member.poster().answering()) {
            updatePostButton();
        }
    };
    connect(&m_member.pacer(), &core::CommentPacer::countdownChanged, this, unlessAnswering);
    connect(&m_member.history(), &core::DownloadHistory::changed, this, unlessAnswering);
    connect(&m_member.poster(), &core::Poster::started, this, &SingleCommentPage::updatePostButton);
    connect(&m_member.poster(), &core::Poster::answered, this, &SingleCommentPage::postAnswered);
    connect(m_commentLength, &widgets::CommentLengthLabel::tooLongChanged, this,
            &SingleCommentPage::updatePostButton);
    connect(&m_member.availability(), &core::Availability::changed, this,
            &SingleCommentPage::updatePostButton);
}

SingleCommentPage::~SingleCommentPage() = default;

// Returns the page to its state without a resource, also in the middle of a read. m_reading has to
// be null before updatePostButton() runs, or the button would go on saying that a resource is
// being opened.
void SingleCommentPage::clearResource() {
    if (m_reading) {
        // Disconnected before cancel(), so that no finished signal of this job can fill the page
        // after it was emptied.
        m_reading->disconnect(this);
        m_reading->cancel();
        m_reading = nullptr;
    }
    showNoResource(QString());
    // This emits textChanged and so starts the verdict timer; showVerdict() then finds no resource
    // and keeps the line hidden.
    m_comment->clear();
    m_messages->hide();
    updatePostButton();
}

void SingleCommentPage::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("recentComments/columnLayout"),
                      m_commentList->horizontalHeader()->saveState());
}

// Reads the key that saveState() writes. On a first run the value is missing, the byte array is
// empty, and the header rejects it and keeps the widths set in the constructor.
void SingleCommentPage::restoreState(const QSettings& settings) {
    m_commentList->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("recentComments/columnLayout")).toByteArray());
}

bool SingleCommentPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comment && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the keypad's. testFlag() lets further modifiers
        // through, so Ctrl+Shift+Enter posts too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            if (m_post->isEnabled()) {
                submitComment();
            }
            // The key is consumed even when the button is disabled, so the field never handles a
            // Ctrl+Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Entries that are not pending are ignored without a signal. The former resource stays visible
// during the read, and m_reading alone keeps a post from going to it.
void SingleCommentPage::openResource(const site::DownloadEntry& entry) {
    if (entry.status != site::RatingStatus::Pending) {
        return;
    }
    // All or nothing: the page shows a resource only when its page and its thread were both
    // read, so a post always goes to the resource whose title is shown. Nothing can be posted
    // while a resource loads.
    if (m_reading) {
        // Opening B while A is still being read drops A's answer; otherwise A could fill the page
        // under the name kept for B.
        m_reading->disconnect(this);
        m_reading->cancel();
    }
    // Kept for the error message, since a failed read brings no title to show.
    m_readingName = entry.name;
    m_reading = new site::ResourceReadJob(m_member.site(), entry.link, this);
    // Connected before start(), so that the signal cannot be missed however early the job ends.
    connect(m_reading, &site::ResourceReadJob::finished, this, &SingleCommentPage::resourceRead);
    m_reading->start();
    updatePostButton();
}

void SingleCommentPage::resourceRead(const site::ResourceRead& read) {
    // Cleared first, because updatePostButton() takes a set m_reading for a read still running.
    m_reading = nullptr;
    // A comment written for the former resource is dropped whether or not the read succeeded, so
    // it cannot be posted to the new one by mistake.
    m_comment->clear();
    m_stars->setRating(widgets::StarBox::HighestRating);
    if (!read.ok()) {
        const QString message =
            QStringLiteral("未能打开资源“%1”：%2").arg(m_readingName, *read.error);
        // The reason goes into the description field, where it stays after the message bar has
        // moved on to something else. opened is emitted for a failure as well.
        showNoResource(message);
        Q_EMIT opened();
        m_messages->showMessage(widgets::MessageBar::Kind::Error, message);
        updatePostButton();
        return;
    }
    m_messages->hide();
    showResource(read.link, *read.page, read.thread);
    Q_EMIT opened();
    m_comment->setFocus(); // the page is shown now: the member types the comment at once
    updatePostButton();
}

void SingleCommentPage::showResource(const QString& link, const site::ResourcePage& page,
                                     const QString& thread) {
    m_typeIcon->clear();
    m_typeIcon->setPixmap(resources::WindowResources::typeIcon(page.iconIndex).pixmap(16, 16));
    m_typeIcon->setToolTip(page.typeWord); // the pre-check reads the type here too
    m_title->setText(page.title);
    // The label has a fixed width, so a long title is readable in full only here.
    m_title->setToolTip(page.title);
    m_description->clear();
    if (page.descriptionDocument) {
        m_description->setHtml(*page.descriptionDocument);
    }
    // Has to be set before the loop below, which files each comment under m_shown->resourceId, and
    // before showVerdict(), which hides the line when there is no resource.
    m_shown = site::CommentTarget{site::resourceIdFromLink(link), link, page.title};

    // Only the rows are removed; clear() on the model would take the column headers with it.
    m_comments->removeRows(0, m_comments->rowCount());
    m_score->setText(QString::number(site::resourceScore(thread)) + QStringLiteral("星"));
    // A new index for each resource, so that the check compares the comment with this thread and
    // not with the one shown before.
    m_thread = std::make_unique<comments::CommentIndex>(m_member.reviewCheck().forms());
    for (const site::SiteComment& comment : site::readSiteComments(thread)) {
        // rowCount() is read before the row is appended, so the first comment gets 0 + 1 = 1.
        m_comments->appendRow({plainItem(QString::number(m_comments->rowCount() + 1)),
                               plainItem(comment.time), plainItem(comment.user),
                               plainItem(comment.content)});
        m_thread->add(comment.content, m_shown->resourceId);
    }
    showVerdict();
}

// Checks the field's present text against the shown resource, its thread and the member's own
// comments. The type word is read back from the icon's tooltip, so whoever changes that tooltip
// changes the check. Without a resource the id, title and type are empty and the thread index is
// null.
comments::ReviewVerdict SingleCommentPage::reviewVerdict() const {
    const comments::ReviewSubject subject{
        m_shown ? m_shown->resourceId : QString(), m_shown ? m_shown->title : QString(),
        m_description->toPlainText(), m_shown ? m_typeIcon->toolTip() : QString()};
    return m_member.reviewCheck().check(m_comment->text(), subject, m_thread.get(),
                                        &m_member.ownComments());
}

void SingleCommentPage::showVerdict() {
    // A direct call makes a pending timeout superfluous: the same text would only be checked a
    // second time.
    m_verdictTimer.stop();
    if (!m_shown || m_comment->text().trimmed().isEmpty()) {
        m_verdict->hide();
        return;
    }
    const comments::ReviewVerdict verdict = reviewVerdict();
    const comments::ReviewLevel level = verdict.level();
    m_verdict->setProperty("verdict", comments::reviewLevelId(level));
    const QString reasons = verdict.reasons().join(QStringLiteral("；"));
    switch (level) {
    case comments::ReviewLevel::Pass:
        m_verdict->setText(QStringLiteral("审核预检：未发现违反评论审核标准的地方"));
        break;
    case comments::ReviewLevel::Doubt:
        m_verdict->setText(QStringLiteral("审核预检：存疑，可能通不过审核。") + reasons);
        break;
    case comments::ReviewLevel::Fail:
        m_verdict->setText(QStringLiteral("审核预检：很可能不通过审核。") + reasons);
        break;
    }
    // A style sheet rule that selects on a dynamic property is not evaluated again when the
    // property changes; polishing the label anew applies the look of the new level.
    m_verdict->style()->unpolish(m_verdict);
    m_verdict->style()->polish(m_verdict);
    m_verdict->show();
}

// Empties everything that belongs to a resource, the thread index included, and puts the message
// in place of the description. It leaves the comment field and the button to the caller, so
// updatePostButton() has to follow.
void SingleCommentPage::showNoResource(const QString& message) {
    m_shown.reset();
    m_thread.reset();
    m_verdict->hide();
    m_typeIcon->clear();
    m_typeIcon->setToolTip(QString());
    m_title->clear();
    m_title->setToolTip(QString());
    m_score->clear();
    m_description->clear();
    m_description->setPlainText(message);
    m_comments->removeRows(0, m_comments->rowCount());
}

// Asked of the history each time and not remembered, so a rating learned elsewhere counts at once.
// Without a resource the answer is false.
bool SingleCommentPage::shownIsRated() const {
    return m_shown && m_member.history().isRated(m_shown->link);
}

// The first reason that applies becomes the tooltip, and its absence enables the button. Each
// refusal therefore needs a non-empty text: an empty one would enable the button and let the
// tooltip read m_shown, which may not be set.
void SingleCommentPage::updatePostButton() {
    const int seconds = m_member.pacer().secondsLeft();
    const bool rated = shownIsRated();
    // Why 评论 is unavailable, as its tooltip: the session's reason first, then the page's.
    const QString why = [this, seconds, rated]() -> QString {
        if (const core::Permission post = m_member.availability().postSingleComment();
            !post.allowed) {
            return post.reason;
        }
        if (m_reading) {
            return QStringLiteral("正在打开资源");
        }
        if (!m_shown) {
            return QStringLiteral("尚未打开资源：请在下载资源列表中双击一个待评价的资源");
        }
        if (rated) {
            return QStringLiteral("该资源已评价");
        }
        if (m_member.poster().posting()) {
            return QStringLiteral("正在等待站点回应");
        }
        if (seconds > 0) {
            return intervalMessage(seconds);
        }
        return m_commentLength->tooLong() ? m_commentLength->problem() : QString();
    }();
    // The caption counts down only for a resource that could be posted to otherwise. With 42
    // seconds left an unrated resource shows 42秒, a rated one 已评价, and a page without a resource
    // the plain caption.
    const bool counting = m_shown && !m_reading && !rated && seconds > 0;
    m_post->setText(rated      ? QStringLiteral("已评价")
                    : counting ? QStringLiteral("%1秒").arg(seconds)
                               : QStringLiteral("评论(&C)"));
    m_post->setEnabled(why.isEmpty());
    m_post->setToolTip(why.isEmpty() ? QStringLiteral("评论：") + m_shown->title : why);
}

// Puts the clicked comment into the field, replacing a comment copied by an earlier click but not
// what the member wrote.
void SingleCommentPage::copyClickedComment(const QModelIndex& index) {
    if (!index.isValid() || m_comments->rowCount() == 0) {
        return;
    }
    const QString clicked = m_comments->item(index.row(), 3)->text();
    const QString held = m_comment->text();
    // Clicking A and then B replaces A, as the field still equals m_copiedComment. If A was edited
    // in between, the text counts as the member's own and B is inserted at the cursor.
    const bool typed = !held.trimmed().isEmpty() && held != m_copiedComment;
    // An insert is one step of the editor's undo (setText would empty its undo history). A move
    // of the cursor closes the step of the typing before, so that Ctrl+Z takes out only the
    // clicked comment and leaves nothing selected.
    if (typed) {
        const int at = m_comment->cursorPosition();
        // The cursor has to really move for the undo step to close. From position 5 it goes to 0
        // and back; from 0 it goes to the end and back.
        m_comment->setCursorPosition(at == 0 ? static_cast<int>(held.size()) : 0);
        m_comment->setCursorPosition(at);
    } else {
        // insert() replaces the selection, so the former copy disappears in the same action.
        m_comment->selectAll();
    }
    m_comment->insert(clicked);
    // A mixture of own text and a copy counts as the member's own from now on, so the next click
    // inserts again and does not replace it.
    m_copiedComment = typed ? QString() : clicked;
    m_comment->setFocus();
    if (typed) {
        m_messages->showMessage(widgets::MessageBar::Kind::Information,
                                QStringLiteral("所选评论已插入到光标处，您写的内容都在；"
                                               "按 Ctrl+Z 可撤销"));
    }
}

// Reached from the button and from Ctrl+Enter. It tests the conditions again and answers each with
// a message. The countdown has no test of its own here; postComment() reports it when the poster
// does not send.
void SingleCommentPage::submitComment() {
    using Kind = widgets::MessageBar::Kind;
    if (m_comment->text().trimmed().isEmpty()) {
        m_messages->showMessage(Kind::Information,
                                QStringLiteral("评论内容是空的：请先写下对这份资源的评价"));
        m_comment->setFocus();
        return;
    }
    // While the question is open, a second press does nothing, so the same comment is not asked
    // about twice.
    if (widgets::isOpen(m_question)) {
        return;
    }
    if (const core::Permission post = m_member.availability().postSingleComment(); !post.allowed) {
        m_messages->showMessage(Kind::Information, post.reason);
        return;
    }
    if (!m_shown || m_reading) {
        m_messages->showMessage(
            Kind::Information,
            QStringLiteral("尚未打开资源：请在下载资源列表中双击一个待评价的资源"));
        return;
    }
    if (shownIsRated()) {
        m_messages->showMessage(Kind::Information,
                                QStringLiteral("该资源已评价：") + m_shown->title);
        return;
    }
    if (m_commentLength->tooLong()) {
        m_messages->showMessage(Kind::Information, m_commentLength->problem());
        return;
    }
    // A comment only in doubt is posted: the line under the field already warns of it.
    if (const comments::ReviewVerdict verdict = reviewVerdict(); verdict.fails()) {
        // The typing timer may still be running; this brings the line under the field in step with
        // the question at once.
        showVerdict();
        m_question = widgets::askChoice(
            this, QMessageBox::Warning, QStringLiteral("审核预检"),
            QStringLiteral("这条评论很可能通不过站点的审核，拿不到积分：\n%1\n\n仍然发表吗？")
                .arg(verdict.summary()),
            this,
            {{QStringLiteral("仍然发表(&P)"),
              [this] {
                  // Only the page is captured: postComment() reads the field, the stars and
                  // m_shown as they are when the choice is made.
                  postComment();
              }},
             {QStringLiteral("修改评论(&E)"),
              [this] {
                  m_comment->setFocus();
              }}},
            1);
        return;
    }
    postComment();
}

// Hands the comment to the poster, directly, after the question or from the retry below, which is
// why it tests the page's state once more. A set m_ownPost means that an answer to this page's
// last post is still due.
void SingleCommentPage::postComment() {
    using Kind = widgets::MessageBar::Kind;
    if (!m_shown || m_reading || m_ownPost) {
        return; // the resource changed while the question was open
    }
    core::Poster& poster = m_member.poster();
    const bool sent = poster.post(*m_shown, m_comment->text(), QString::number(m_stars->rating()));
    // clearance() is consulted only after post() returned false, to tell a busy lock and a refusal
    // from the remaining causes.
    if (!sent && poster.clearance().status == core::PostClearance::Status::LockBusy) {
        // Another program is clearing a comment of its own, for milliseconds: once more shortly,
        // for the same resource only.
        QTimer::singleShot(core::PostClearance::LockRetry, this, [this, link = m_shown->link] {
            // The retry runs the whole method again, so it sends the text and stars of that
            // moment, and another busy lock arranges a further try.
            if (m_shown && m_shown->link == link) {
                postComment();
            }
        });
        m_messages->showMessage(Kind::Information, QStringLiteral("正在发表评论……"));
        return;
    }
    if (!sent && poster.clearance().status == core::PostClearance::Status::Refused) {
        m_messages->showMessage(Kind::Error,
                                QStringLiteral("评论未发表：") + poster.clearance().reason);
        return;
    }
    if (!sent) {
        // Tells the two remaining causes apart: 15 seconds left gives the interval message, 0 the
        // one about a post still waiting for its answer.
        const int seconds = m_member.pacer().secondsLeft();
        m_messages->showMessage(Kind::Information,
                                seconds > 0 ? intervalMessage(seconds)
                                            : QStringLiteral("上一条评论正在等待站点回应"));
        return;
    }
    // Set only once post() has accepted the comment, so the code relies on the answer coming after
    // post() has returned. Set earlier, a post not sent would leave the flag standing and block
    // the next one.
    m_ownPost = true;
    m_messages->showMessage(Kind::Information, QStringLiteral("正在发表评论……"));
    updatePostButton();
}

void SingleCommentPage::postAnswered(const site::CommentTarget& target, site::PostOutcome outcome,
                                     const QString& error) {
    using Kind = widgets::MessageBar::Kind;
    // exchange() reads and clears the flag in one step, so the next answer counts as this page's
    // only after another post of its own.
    if (!std::exchange(m_ownPost, false)) {
        // Another page's post (the batch run's): only what it changed is shown.
        updatePostButton();
        showVerdict();
        return;
    }
    // The answer is the target's: the page may show another resource by now.
    const bool shown = m_shown && m_shown->link == target.link;
    const core::PostOutcomeInfo& info = core::postOutcomeInfo(outcome);
    if (outcome == site::PostOutcome::Posted) {
        m_messages->showMessage(Kind::Positive,
                                info.pageHeadline.toString() + u'：' + target.title);
        // If another resource has been opened since, the field may hold a comment for that one,
        // which has to stay.
        if (shown) {
            m_comment->clear();
        }
    } else {
        // The title is added only when the answer concerns a resource no longer shown; the message
        // then reads headline, title in brackets, detail.
        const QString which = shown ? QString() : QStringLiteral("（") + target.title + u'）';
        QString message = info.pageHeadline.toString() + which + info.pageDetail.toString();
        // Not posted, and the member has to act: an error.
        const bool failed = outcome == site::PostOutcome::NotLoggedIn ||
                            outcome == site::PostOutcome::Rejected ||
                            outcome == site::PostOutcome::Failed;
        // NotLoggedIn is shown as an error too, but without the error text.
        if (outcome == site::PostOutcome::Rejected || outcome == site::PostOutcome::Failed) {
            message += error; // the failure itself
        }
        // AlreadyCommented: the site has this member's comment already, the history learned it
        // is rated; Unknown, Unrecognised: neither a clear yes nor a clear no, it may have gone
        // in.
        m_messages->showMessage(failed ? Kind::Error : Kind::Warning, message);
    }
    // The handlers for the countdown, the history and the member's comments do nothing while an
    // answer is being applied, so the button and the verdict are brought up to date here.
    updatePostButton();
    showVerdict();
}

} // namespace quillora::lists
