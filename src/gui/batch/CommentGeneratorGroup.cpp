/*
 * Builds the generator's option group and turns its widgets into a CommentGeneratorOptions value
 * on request; no second copy of the choices is kept, so options() reflects the widgets at the
 * moment of the call. Each check box governs the frame of radio buttons below it, and the star box
 * is usable only while ratings are not generated. Switching comments on by a click passes through
 * a disclaimer, while restoring saved settings does not. The radio buttons' ids link construction,
 * options() and the saved settings.
 */
#include "gui/batch/CommentGeneratorGroup.h"

#include "gui/batch/BatchTexts.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/StarBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace quillora::batch {

namespace {

// Two exclusive choices in a frame of their own, the first one selected.
QWidget* makeChoices(const char* name, const QString& first, const QString& second,
                     QButtonGroup*& group, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    // Handed back through the reference parameter, but owned by the frame and deleted with it.
    group = new QButtonGroup(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    int id = 0;
    // The first caption gets id 0 and the second id 1. options() interprets these ids and
    // saveState() stores them, so swapping the captions would change the meaning of settings
    // already saved.
    for (const QString& caption : {first, second}) {
        auto* choice = new QRadioButton(caption, frame);
        group->addButton(choice, id++);
        layout->addWidget(choice);
    }
    group->button(0)->setChecked(true);
    // Matches the check boxes, which start unchecked; the toggle methods and restoreState() enable
    // the frame later.
    frame->setEnabled(false);
    return frame;
}

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

CommentGeneratorGroup::CommentGeneratorGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("自动生成"), parent) {
    setObjectName(QStringLiteral("generatorGroup"));

    m_comments = new QCheckBox(QStringLiteral("自动生成评论内容(&A)"), this);
    m_comments->setObjectName(QStringLiteral("generateCommentsCheckBox"));
    m_commentSources = makeChoices("commentSourceChoices", QStringLiteral("随机复制一个评论(&C)"),
                                   QStringLiteral("随机从文件中选取(&M)"), m_commentSource, this);
    m_ratings = new QCheckBox(QStringLiteral("自动生成评分(&U)"), this);
    m_ratings->setObjectName(QStringLiteral("generateRatingsCheckBox"));
    m_ratingSources = makeChoices("ratingSourceChoices", QStringLiteral("评分为当前资源得分(&H)"),
                                  QStringLiteral("评分为随机3星~5星(&Y)"), m_ratingSource, this);
    m_ratingLabel = new QLabel(QStringLiteral("评分(&K)："), this);
    m_ratingLabel->setObjectName(QStringLiteral("fixedRatingLabel"));
    m_fixedRating = new widgets::StarBox(this);
    m_fixedRating->setObjectName(QStringLiteral("fixedStarBox"));
    // The buddy makes the label's Alt+K shortcut move the focus to the star box.
    m_ratingLabel->setBuddy(m_fixedRating);
    m_generate = makeButton("generateButton", QStringLiteral("生成(&G)"), this);
    m_stop = makeButton("stopGeneratingButton", QStringLiteral("停止(&Q)"), this);
    m_stop->setEnabled(false);
    m_editLibrary = makeButton("editLibraryButton", QStringLiteral("编辑评论列表(&L)"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_comments, 0, 0);
    layout->addWidget(m_commentSources, 1, 0);
    layout->addWidget(m_ratings, 0, 1);
    layout->addWidget(m_ratingSources, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_ratingLabel);
    bottom->addWidget(m_fixedRating);
    bottom->addStretch();
    bottom->addWidget(m_generate);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_editLibrary);
    layout->addLayout(bottom, 2, 0, 1, 2);

    // clicked is emitted for the member's action but not for setChecked(). With toggled instead,
    // restoreState() would bring up the disclaimer, and the setChecked() calls in
    // toggleCommentGeneration() would call it again.
    connect(m_comments, &QCheckBox::clicked, this, &CommentGeneratorGroup::toggleCommentGeneration);
    connect(m_ratings, &QCheckBox::clicked, this, &CommentGeneratorGroup::toggleRatingGeneration);
}

CommentGeneratorOptions CommentGeneratorGroup::options() const {
    using Options = CommentGeneratorOptions;
    Options options;
    options.generateComments = m_comments->isChecked();
    // Id 1 is the second radio button. Any other id, including the -1 a group reports when nothing
    // is checked, falls back to copying; the rating source below works the same way.
    options.commentSource = m_commentSource->checkedId() == 1
                                ? Options::CommentSource::Library
                                : Options::CommentSource::CopyFromThread;
    options.generateRatings = m_ratings->isChecked();
    options.ratingSource = m_ratingSource->checkedId() == 1
                               ? Options::RatingSource::RandomThreeToFive
                               : Options::RatingSource::FromScore;
    // Read even while ratings are generated and the star box is disabled; generateRatings tells
    // the reader whether it counts.
    options.fixedRating = m_fixedRating->rating();
    return options;
}

void CommentGeneratorGroup::chooseLibrary() {
    // The group is exclusive, so this also unchecks the copy choice. The options() calls that
    // follow then report Library.
    m_commentSource->button(1)->setChecked(true);
}

void CommentGeneratorGroup::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("generator/comments"), m_comments->isChecked());
    settings.setValue(QStringLiteral("generator/commentSource"), m_commentSource->checkedId());
    settings.setValue(QStringLiteral("generator/ratings"), m_ratings->isChecked());
    settings.setValue(QStringLiteral("generator/ratingSource"), m_ratingSource->checkedId());
    settings.setValue(QStringLiteral("generator/rating"), m_fixedRating->rating());
}

void CommentGeneratorGroup::restoreState(const QSettings& settings) {
    const auto choose = [&settings](QButtonGroup* group, const char* key) {
        // A missing key or text that is no number gives 0, the first choice. An id with no button,
        // say 7, gives null and leaves the current selection alone.
        if (QAbstractButton* button =
                group->button(settings.value(QString::fromLatin1(key), 0).toInt())) {
            button->setChecked(true);
        }
    };
    choose(m_commentSource, "generator/commentSource");
    choose(m_ratingSource, "generator/ratingSource");
    m_fixedRating->setRating(
        settings.value(QStringLiteral("generator/rating"), widgets::StarBox::HighestRating)
            .toInt());
    m_comments->setChecked(settings.value(QStringLiteral("generator/comments"), false).toBool());
    // setChecked() emits no clicked, so the frame has to be brought in line by hand.
    m_commentSources->setEnabled(m_comments->isChecked());
    const bool ratings = settings.value(QStringLiteral("generator/ratings"), false).toBool();
    m_ratings->setChecked(ratings);
    // Called directly for the same reason; it sets both the source frame and the star box,
    // whichever way the setting went.
    toggleRatingGeneration(ratings);
}

void CommentGeneratorGroup::toggleCommentGeneration(bool checked) {
    if (checked) {
        // The click has already checked the box. Taking that back first means that declining or
        // closing the question leaves generation off without further work.
        m_comments->setChecked(false); // on once the disclaimer is accepted
        widgets::askYesNo(this, QMessageBox::Warning, BatchTexts::DisclaimerTitle,
                          BatchTexts::Disclaimer, this, [this] {
                              m_comments->setChecked(true);
                              m_commentSources->setEnabled(true);
                          });
    }
    // Uses the box's real state, not the parameter: after a click that switches it on, the box is
    // still off here unless the disclaimer has already been accepted. If acceptance comes later,
    // the callback enables the frame itself.
    m_commentSources->setEnabled(m_comments->isChecked());
}

void CommentGeneratorGroup::toggleRatingGeneration(bool checked) {
    // The two are opposites: a fixed rating matters only when none is generated.
    m_ratingSources->setEnabled(checked);
    m_fixedRating->setEnabled(!checked);
}

} // namespace quillora::batch
