/*
 * Shows the type, score, description and latest comments of one resource, identified by its link.
 * showResource() stores the link and may request a read; the ResourceDetails object signals when
 * something changed, and refresh() then draws whatever state it holds for that link. The view
 * keeps no copy of the details, only the link, so refresh() can run at any time and in any order
 * with the signals.
 */
#include "gui/batch/ResourceNotesView.h"

#include "core/history/ResourceDetails.h"
#include "gui/widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace quillora::batch {

namespace {

// A document that loads nothing a description names (images, style sheets, local files).
class InertDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

// Lets Qt parse the HTML and takes the text back, so "<p>a</p><p>b</p>" becomes two lines, "a" and
// "b". An image leaves an object replacement character in the text, which is removed before
// trimming so that spaces around it at the ends go too.
QString plainDescription(const QString& document) {
    InertDocument text;
    text.setHtml(document);
    return text.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(); // images
}

namespace {

QPlainTextEdit* readOnlyText(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(accessibleName);
    view->setReadOnly(true);
    // Tab moves on to the next widget, so keyboard users are not held in a text they cannot edit.
    view->setTabChangesFocus(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return view;
}

} // namespace

ResourceNotesView::ResourceNotesView(core::ResourceDetails& details, QWidget* parent)
    : QGroupBox(QStringLiteral("资源信息"), parent)
    , m_details(details) {
    setObjectName(QStringLiteral("resourceNotesGroup"));
    m_summary = widgets::plainLabel(QString(), "resourceSummaryLabel", this);
    m_summary->setWordWrap(true);
    // The width hint is ignored, so a long summary or error wraps within the given width instead
    // of widening the group.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    m_retry = new QPushButton(QStringLiteral("重新读取(&B)"), this);
    m_retry->setObjectName(QStringLiteral("retryResourceReadButton"));
    m_retry->hide();
    m_description = readOnlyText("resourceDescriptionView", QStringLiteral("资源简介"), this);
    m_comments = readOnlyText("recentCommentsView", QStringLiteral("最近的评论"), this);
    QLabel* descriptionLabel =
        widgets::plainLabel(QStringLiteral("资源简介："), "resourceDescriptionLabel", this);
    QLabel* commentsLabel =
        widgets::plainLabel(QStringLiteral("最近的评论："), "recentCommentsLabel", this);

    auto* summary = new QHBoxLayout;
    summary->addWidget(m_summary, 1);
    summary->addWidget(m_retry);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addLayout(summary);
    layout->addWidget(descriptionLabel);
    layout->addWidget(m_description, 1);
    layout->addWidget(commentsLabel);
    layout->addWidget(m_comments, 1);

    // Details of other links may arrive while this one is shown; they are passed over.
    connect(&m_details, &core::ResourceDetails::changed, this, [this](const QString& link) {
        if (link == m_link) {
            refresh();
        }
    });
    connect(&m_details, &core::ResourceDetails::cleared, this, &ResourceNotesView::refresh);
    // Reads m_link at the time of the click, so the retry goes to the resource shown then.
    connect(m_retry, &QPushButton::clicked, this, [this] { m_details.retry(m_link); });
    refresh();
}

// The width is capped at 200: a layout that needs 320 reports 200, one that needs 150 reports 150.
QSize ResourceNotesView::minimumSizeHint() const {
    // Narrow enough to sit beside the list on a small screen; on a short page it gives way to
    // the editor below it (what does not fit is cut, the texts scroll).
    return {std::min(QGroupBox::minimumSizeHint().width(), 200), 0};
}

void ResourceNotesView::showResource(const QString& link, bool readIfMissing) {
    // Set before the request, so that a changed() sent during request() already passes the link
    // check in the constructor's handler.
    m_link = link;
    if (!m_link.isEmpty() && readIfMissing) {
        m_details.request(m_link); // changed() follows when it is read first now
    }
    refresh();
}

void ResourceNotesView::refresh() {
    using State = core::ResourceDetail::State;
    const core::ResourceDetail* detail = m_link.isEmpty() ? nullptr : m_details.detail(m_link);
    m_retry->setVisible(detail != nullptr && detail->state == State::Failed);
    // Without a finished read both texts are emptied, or those of the resource shown before would
    // stand under the new summary.
    if (detail == nullptr || detail->state != State::Read) {
        m_description->clear();
        m_comments->clear();
        if (m_link.isEmpty()) {
            m_summary->setText(
                QStringLiteral("选择一行，这里显示它的资源类型、评分、简介和最近的评论"));
        } else if (detail != nullptr && detail->state == State::Failed) {
            m_summary->setText(QStringLiteral("资源信息读取失败：%1").arg(detail->error));
        } else {
            m_summary->setText(QStringLiteral("正在读取资源信息……"));
        }
        return;
    }
    const QString type = detail->typeWord.isEmpty() ? QStringLiteral("未知") : detail->typeWord;
    // A missing score and a score of 0 both read 暂无; a score of 4 reads "4 星".
    const QString score = detail->score && *detail->score > 0
                              ? QStringLiteral("%1 星").arg(*detail->score)
                              : QStringLiteral("暂无");
    m_summary->setText(QStringLiteral("类型：%1　评分：%2　评论：%3 条")
                           .arg(type, score)
                           .arg(detail->comments.size()));
    // The placeholder stands only for an absent description; one made of images alone gives an
    // empty text.
    m_description->setPlainText(detail->description ? plainDescription(*detail->description)
                                                    : QStringLiteral("（资源没有简介）"));
    if (detail->comments.isEmpty()) {
        m_comments->setPlainText(QStringLiteral("（还没有人评论）"));
        return;
    }
    QStringList lines;
    // first() must not be asked for more than there is: 3 comments give 3 lines, 25 give
    // ShownComments, 10. The summary above still counts all 25.
    for (const site::SiteComment& comment :
         detail->comments.first(std::min<qsizetype>(ShownComments, detail->comments.size()))) {
        // All three texts go in with one arg() call, so a "%2" inside a user name or a comment is
        // left as it is and not taken for a placeholder.
        lines.append(
            QStringLiteral("%1（%2）：%3").arg(comment.user, comment.time, comment.content));
    }
    m_comments->setPlainText(lines.join(u'\n'));
}

} // namespace quillora::batch
