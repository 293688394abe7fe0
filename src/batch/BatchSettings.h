#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;

namespace quillora::batch {

class WholeNumberField;

// "参数设置": the pacing of a batch run. The run reads each value when it needs it, so a
// change during a run counts from the next read.
class BatchSettings final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int MinimumSpan = 50; // seconds between the shortest and longest wait

    explicit BatchSettings(QWidget* parent = nullptr);

    int shortestInterval() const; // seconds
    int longestInterval() const;  // seconds
    bool restEnabled() const;
    int restCount() const;  // rest after every so many rows
    int restLength() const; // seconds

    // Whether the longest interval exceeds the shortest by MinimumSpan or more.
    bool IntervalSpanValid() const;
    // Sets the longest interval to the shortest plus MinimumSpan.
    void correctLongestInterval();

    // The two interval fields and their labels; the run keeps them fixed while it goes.
    void setIntervalsEnabled(bool enabled);

private:
    void sCheckBox1Click();

    QLabel* m_shortestLabel = nullptr;        // Label15
    WholeNumberField* m_shortest = nullptr;   // sCurrencyEdit1
    QLabel* m_longestLabel = nullptr;         // Label16
    WholeNumberField* m_longest = nullptr;    // sCurrencyEdit2
    QCheckBox* m_rest = nullptr;              // sCheckBox1
    QLabel* m_everyLabel = nullptr;           // Label17
    WholeNumberField* m_restCount = nullptr;  // sCurrencyEdit3
    QLabel* m_timesLabel = nullptr;           // Label18
    QLabel* m_restLabel = nullptr;            // Label19
    WholeNumberField* m_restLength = nullptr; // sCurrencyEdit4
    QLabel* m_secondsLabel = nullptr;         // Label20
};

} // namespace quillora::batch
