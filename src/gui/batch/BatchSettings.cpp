/*
 * Builds the group of pacing fields and turns what they hold into a core::BatchPacing for the run.
 * The widgets are the only store of these values: the getters, pacing() and saveState read them
 * directly, so an edit counts at the next read. Each field limits its own range, while the rule
 * between the two intervals spans two fields and is checked and corrected separately. The rest
 * checkbox drives whether the fields beside it can be edited.
 */
#include "gui/batch/BatchSettings.h"

#include "gui/widgets/PlainLabel.h"

#include "gui/batch/WholeNumberField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

#include <algorithm>

namespace quillora::batch {

namespace {

// Filled by position in the constructor, so the order of the members matters. `width` is a lower
// bound in pixels, and `name` becomes the Latin-1 object name.
struct FieldSetup {
    const char* name;
    int minimum;
    int maximum;
    int initial;
    int width;
    QString hint;
};

WholeNumberField* makeField(const FieldSetup& setup, QWidget* parent) {
    auto* field = new WholeNumberField(setup.minimum, setup.maximum, setup.initial, parent);
    field->setObjectName(QString::fromLatin1(setup.name));
    field->setToolTip(setup.hint);
    // Narrow, but wide enough for the largest number in the window's font; no room is kept
    // for step buttons, which these fields do not have.
    field->setStyleSheet(QStringLiteral("QSpinBox { padding-left: 3px; padding-right: 3px; }"));
    const int digits = field->fontMetrics().horizontalAdvance(QString::number(setup.maximum));
    // The larger of the two widths wins: with a setup width of 33, digits measuring 21 pixels give
    // 35, while digits measuring 15 give 29 and the field stays at 33. The added 14 has to cover
    // the 6 pixels of padding set above.
    field->setFixedWidth(std::max(setup.width, digits + 14));
    return field;
}

} // namespace

BatchSettings::BatchSettings(QWidget* parent)
    : QGroupBox(QStringLiteral("参数设置"), parent) {
    setObjectName(QStringLiteral("batchSettingsGroup"));

    m_shortestLabel = widgets::plainLabel(QStringLiteral("评论间隔最小秒数(&I)："),
                                          "shortestIntervalLabel", this);
    using namespace core::PacingLimits;
    // %3 stands twice in the pattern and one arg() fills both places: 5, 60 and 秒 would give
    // 设置范围：5秒 - 60秒.
    const auto range = [](int lowest, int highest, QStringView unit) {
        return QStringLiteral("设置范围：%1%3 - %2%3").arg(lowest).arg(highest).arg(unit);
    };
    m_shortest = makeField({"shortestIntervalField", ShortestMin, ShortestMax, ShortestMin, 33,
                            range(ShortestMin, ShortestMax, u"秒")},
                           this);
    m_longestLabel =
        widgets::plainLabel(QStringLiteral("评论间隔最大秒数(&X)："), "longestIntervalLabel", this);
    // The tooltip names the minimum span because the field itself cannot enforce it: it accepts
    // any number in its range, and intervalSpanValid compares the pair later.
    m_longest = makeField({"longestIntervalField", LongestMin, LongestMax, LongestMin, 33,
                           range(LongestMin, LongestMax, u"秒") +
                               QStringLiteral("，且至少比最小秒数多 %1 秒").arg(MinimumSpan)},
                          this);
    m_rest = new QCheckBox(QStringLiteral("开启定次休息功能(&J)"), this);
    m_rest->setObjectName(QStringLiteral("restCheckBox"));
    m_everyLabel = widgets::plainLabel(QStringLiteral("每评论(&E)："), "restEveryLabel", this);
    m_restCount = makeField({"restEveryField", RestEveryMin, RestEveryMax, RestEveryMin, 24,
                             range(RestEveryMin, RestEveryMax, u"次")},
                            this);
    m_timesLabel = widgets::plainLabel(QStringLiteral("次"), "restTimesLabel", this);
    m_restLabel = widgets::plainLabel(QStringLiteral("就休息(&W)："), "restLengthLabel", this);
    m_restLength = makeField({"restLengthField", RestLengthMin, RestLengthMax, RestLengthMin, 24,
                              range(RestLengthMin, RestLengthMax, u"秒")},
                             this);
    m_secondsLabel = widgets::plainLabel(QStringLiteral("秒"), "restSecondsLabel", this);
    // A label's mnemonic works through its buddy: without these calls Alt+I, Alt+X, Alt+E and
    // Alt+W would not reach the fields.
    m_shortestLabel->setBuddy(m_shortest);
    m_longestLabel->setBuddy(m_longest);
    m_everyLabel->setBuddy(m_restCount);
    m_restLabel->setBuddy(m_restLength);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_shortestLabel, 0, 0);
    layout->addWidget(m_shortest, 0, 1, Qt::AlignLeft);
    layout->addWidget(m_longestLabel, 1, 0);
    layout->addWidget(m_longest, 1, 1, Qt::AlignLeft);
    layout->addWidget(m_rest, 2, 0, 1, 2);
    // The six parts of the rest sentence get a row of their own across both columns, so their
    // widths do not push the interval fields aside.
    auto* rest = new QHBoxLayout;
    for (QWidget* part : std::initializer_list<QWidget*>{
             m_everyLabel, m_restCount, m_timesLabel, m_restLabel, m_restLength, m_secondsLabel}) {
        rest->addWidget(part);
    }
    rest->addStretch();
    layout->addLayout(rest, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_rest, &QCheckBox::toggled, this, &BatchSettings::toggleRest);
    // toggled fires only on a change and the box starts unticked, so the fields are disabled here
    // by a direct call.
    toggleRest();
}

// The keys must stay the same as in restoreState; a key renamed on one side only makes that value
// fall back silently.
void BatchSettings::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("batch/shortestInterval"), shortestInterval());
    settings.setValue(QStringLiteral("batch/longestInterval"), longestInterval());
    settings.setValue(QStringLiteral("batch/rest"), restEnabled());
    settings.setValue(QStringLiteral("batch/restEvery"), restCount());
    settings.setValue(QStringLiteral("batch/restLength"), restLength());
}

// A missing or non-numeric entry leaves `ok` false and the field as it was, whereas a missing rest
// entry unticks the box. The span between the intervals is not checked here, so a stored pair that
// breaks it stays until a start asks about it.
void BatchSettings::restoreState(const QSettings& settings) {
    // Each value clamped into its field's range, whatever the file says.
    const auto restore = [&settings](WholeNumberField* field, const char* key) {
        bool ok = false;
        const int value = settings.value(QString::fromLatin1(key)).toInt(&ok);
        if (ok) {
            field->setValue(value);
        }
    };
    restore(m_shortest, "batch/shortestInterval");
    restore(m_longest, "batch/longestInterval");
    restore(m_restCount, "batch/restEvery");
    restore(m_restLength, "batch/restLength");
    m_rest->setChecked(settings.value(QStringLiteral("batch/rest"), false).toBool());
}

int BatchSettings::shortestInterval() const {
    return m_shortest->value();
}

int BatchSettings::longestInterval() const {
    return m_longest->value();
}

bool BatchSettings::restEnabled() const {
    return m_rest->isChecked();
}

int BatchSettings::restCount() const {
    return m_restCount->value();
}

int BatchSettings::restLength() const {
    return m_restLength->value();
}

// Filled by position: swapping two of the numbers would still compile and quietly change the
// pacing. The rest count and length are passed even when rest is off, so a reader has to look at
// the switch first.
core::BatchPacing BatchSettings::pacing() const {
    return {shortestInterval(), longestInterval(), restEnabled(), restCount(), restLength()};
}

// Only a span that is too short gives false; another problem reported by pacingProblem does not
// count here.
bool BatchSettings::intervalSpanValid() const {
    return core::pacingProblem(pacing()) != core::PacingProblem::SpanTooShort;
}

// The shortest interval is kept and the longest moves, within its field's range. Called on a valid
// pair it could also lower the longest, so callers check intervalSpanValid first.
void BatchSettings::correctLongestInterval() {
    m_longest->setValue(shortestInterval() + MinimumSpan);
}

// The rest controls are left out: they stay as toggleRest set them, whatever happens to the
// intervals.
void BatchSettings::setIntervalsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_shortestLabel, m_longestLabel, m_shortest, m_longest}) {
        control->setEnabled(enabled);
    }
}

// Disabling a field does not change its number, so the count and length come back as they were
// when the box is ticked again.
void BatchSettings::toggleRest() {
    const bool on = m_rest->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_everyLabel, m_timesLabel, m_restLabel, m_secondsLabel, m_restCount, m_restLength}) {
        control->setEnabled(on);
    }
}

} // namespace quillora::batch
