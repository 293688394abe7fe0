#pragma once

#include "core/batch/BatchPacing.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QSettings;

namespace quillora::batch {

class WholeNumberField;

// "参数设置": the pacing of a batch run. The run reads each value when it needs it, so a
// change during a run counts from the next read.
class BatchSettings final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int MinimumSpan = core::PacingLimits::MinimumSpan;

    explicit BatchSettings(QWidget* parent = nullptr);

    int shortestInterval() const; // seconds
    int longestInterval() const;  // seconds
    bool restEnabled() const;
    int restCount() const;  // rest after every so many rows
    int restLength() const; // seconds
    // All of them, as a run reads them.
    core::BatchPacing pacing() const;

    // Whether the intervals keep the pacing rule (the longest exceeds the shortest by
    // MinimumSpan or more).
    bool intervalSpanValid() const;
    // Sets the longest interval to the shortest plus MinimumSpan.
    void correctLongestInterval();

    // The two interval fields and their labels; the run keeps them fixed while it goes.
    void setIntervalsEnabled(bool enabled);

    // The fields and the rest switch, kept between runs of the program.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);

private:
    void toggleRest();

    QLabel* m_shortestLabel = nullptr;
    WholeNumberField* m_shortest = nullptr;
    QLabel* m_longestLabel = nullptr;
    WholeNumberField* m_longest = nullptr;
    QCheckBox* m_rest = nullptr;
    QLabel* m_everyLabel = nullptr;
    WholeNumberField* m_restCount = nullptr;
    QLabel* m_timesLabel = nullptr;
    QLabel* m_restLabel = nullptr;
    WholeNumberField* m_restLength = nullptr;
    QLabel* m_secondsLabel = nullptr;
};

} // namespace quillora::batch
