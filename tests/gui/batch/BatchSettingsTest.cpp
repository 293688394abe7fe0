/*
 * Drives the settings panel through key strokes, clicks, focus changes and direct setter calls,
 * then reads back what the panel and its child widgets report. GoogleTest builds a new fixture for
 * each test, so every test starts from the default values. Typed text becomes a field's value only
 * when the focus goes elsewhere, which is why tests pair type() with leave(). The rest fields
 * start disabled, so a test has to tick the rest check box before typing into them. Child widgets
 * are found by object name, which ties these tests to the names set in the panel.
 */
#include "gui/batch/BatchSettings.h"
#include "gui/batch/WholeNumberField.h"
#include "tests/support/Printers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using quillora::batch::BatchSettings;
using quillora::batch::WholeNumberField;

// The settings in an active window, with a button to move the focus to.
class BatchSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout reparents nothing here, as both widgets already have the window as parent;
        // the window deletes them with itself.
        auto* layout = new QVBoxLayout(&window);
        settings = new BatchSettings(&window);
        elsewhere = new QPushButton(QStringLiteral("elsewhere"), &window);
        layout->addWidget(settings);
        layout->addWidget(elsewhere);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus changes reach the widgets only in an active window. A failed assertion here makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Looks up by type and object name together; findChild gives null when nothing matches, and
    // callers dereference the result directly.
    WholeNumberField* field(const char* name) const {
        return settings->findChild<WholeNumberField*>(QString::fromLatin1(name));
    }

    // Replaces the field's text by typing, without leaving the field.
    void type(WholeNumberField* target, const QString& text) {
        target->setFocus();
        target->selectAll();
        // Backspace removes the selected text, so an empty string leaves the field blank:
        // keyClicks then sends no keys at all.
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, text);
    }

    // Taking the focus away is what makes a field commit and clamp its text.
    void leave() { elsewhere->setFocus(); }

    QWidget window;
    BatchSettings* settings = nullptr;
    QPushButton* elsewhere = nullptr;
};

TEST_F(BatchSettingsTest, StartsWithTheDefaultsAndTheRestOff) {
    EXPECT_EQ(settings->title(), QStringLiteral("参数设置"));
    // The default intervals lie exactly 50 seconds apart, the smallest span the panel accepts.
    EXPECT_EQ(settings->shortestInterval(), 70);
    EXPECT_EQ(settings->longestInterval(), 120);
    EXPECT_FALSE(settings->restEnabled());
    EXPECT_EQ(settings->restCount(), 2);
    EXPECT_EQ(settings->restLength(), 60);
    EXPECT_EQ(field("shortestIntervalField")->toolTip(), QStringLiteral("设置范围：70秒 - 600秒"));
    EXPECT_EQ(field("longestIntervalField")->toolTip(),
              QStringLiteral("设置范围：120秒 - 1000秒，且至少比最小秒数多 50 秒"));
    EXPECT_EQ(field("restEveryField")->toolTip(), QStringLiteral("设置范围：2次 - 30次"));
    EXPECT_EQ(field("restLengthField")->toolTip(), QStringLiteral("设置范围：60秒 - 600秒"));
    for (const char* name :
         {"restEveryLabel", "restTimesLabel", "restLengthLabel", "restSecondsLabel"}) {
        EXPECT_FALSE(settings->findChild<QLabel*>(QString::fromLatin1(name))->isEnabled());
    }
    EXPECT_FALSE(field("restEveryField")->isEnabled());
}

TEST_F(BatchSettingsTest, LeavingAFieldClampsItsNumberIntoTheRange) {
    struct Case {
        const char* field;
        QString typed;
        int value;
    };
    // The cases share one panel, so values carry over. The longest interval is 1000 when its text
    // is emptied, yet ends at 120: blank text gives the minimum, not the previous value. "0031"
    // reads as 31 and is clamped to 30.
    const Case cases[] = {
        {"shortestIntervalField", QStringLiteral("50"), 70},
        {"shortestIntervalField", QStringLiteral("601"), 600},
        {"shortestIntervalField", QStringLiteral("333"), 333},
        {"longestIntervalField", QStringLiteral("5000"), 1000},
        {"longestIntervalField", QString(), 120},
        {"restEveryField", QString(), 2},
        {"restEveryField", QStringLiteral("0031"), 30},
        {"restLengthField", QStringLiteral("9"), 60},
    };
    // Disabled fields take neither focus nor keys, so the rest fields must be on first.
    settings->findChild<QCheckBox*>(QStringLiteral("restCheckBox"))->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        WholeNumberField* target = field(c.field);
        type(target, c.typed);
        leave();
        EXPECT_EQ(target->value(), c.value);
        // Comparing the text as well shows that the field rewrites what was typed, leading zeros
        // included.
        EXPECT_EQ(target->text(), QString::number(c.value));
    }
}

TEST_F(BatchSettingsTest, TypingLettersOrSignsChangesNothing) {
    WholeNumberField* target = field("longestIntervalField");
    type(target, QStringLiteral("-1x5.0"));
    // Only the digits 1, 5 and 0 get through. The text is read before leaving, so this shows
    // filtering of keys, not clamping.
    EXPECT_EQ(target->findChild<QLineEdit*>()->text(), QStringLiteral("150"));
}

TEST_F(BatchSettingsTest, AFieldReadMidEditGivesItsLastValidValue) {
    settings->findChild<QCheckBox*>(QStringLiteral("restCheckBox"))->setChecked(true);
    type(field("restEveryField"), QStringLiteral("7"));
    // Even 7, which is within 2 to 30, does not count until the focus leaves.
    EXPECT_EQ(settings->restCount(), 2);
    leave();
    EXPECT_EQ(settings->restCount(), 7);

    type(field("restLengthField"), QString());
    EXPECT_EQ(settings->restLength(), 60);
    QTest::keyClicks(field("restLengthField"), QStringLiteral("4"));
    EXPECT_EQ(settings->restLength(), 60);
    // Added to the 4 already there, this makes 45, still below 60, so leaving clamps it to 60.
    QTest::keyClicks(field("restLengthField"), QStringLiteral("5"));
    EXPECT_EQ(settings->restLength(), 60);
    leave();
    EXPECT_EQ(settings->restLength(), 60);
}

TEST_F(BatchSettingsTest, AClickIntoAFieldSelectsItsText) {
    WholeNumberField* target = field("shortestIntervalField");
    // The click goes to the inner line edit, the child widget that holds the text.
    QTest::mouseClick(target->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(target->findChild<QLineEdit*>()->selectedText(), QStringLiteral("70"));
}

TEST_F(BatchSettingsTest, TheSpanMustBeFiftySecondsOrMore) {
    struct Case {
        int shortest;
        int longest;
        bool valid;
        // The longest interval expected after correction, which is the shortest plus 50 even if
        // the span was valid: 100 and 1000 become 100 and 150.
        int corrected;
    };
    const Case cases[] = {
        {70, 120, true, 120},
        {71, 120, false, 121},
        {600, 620, false, 650},
        {100, 1000, true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortest);
        field("shortestIntervalField")->setValue(c.shortest);
        // Setting 620 beside 600 is accepted as it stands; the span is judged only by the check
        // below and changed only by the correction.
        field("longestIntervalField")->setValue(c.longest);
        EXPECT_EQ(settings->intervalSpanValid(), c.valid);
        settings->correctLongestInterval();
        EXPECT_EQ(settings->longestInterval(), c.corrected);
        EXPECT_TRUE(settings->intervalSpanValid());
    }
}

TEST_F(BatchSettingsTest, TheRestSwitchEnablesItsFieldsAndKeepsTheirValues) {
    auto* rest = settings->findChild<QCheckBox*>(QStringLiteral("restCheckBox"));
    const std::vector<QWidget*> group = {
        settings->findChild<QLabel*>(QStringLiteral("restEveryLabel")),
        settings->findChild<QLabel*>(QStringLiteral("restTimesLabel")),
        settings->findChild<QLabel*>(QStringLiteral("restLengthLabel")),
        settings->findChild<QLabel*>(QStringLiteral("restSecondsLabel")),
        field("restEveryField"),
        field("restLengthField"),
    };
    rest->click();
    // Both values differ from the defaults 2 and 60, so a reset on switching off would show.
    field("restEveryField")->setValue(5);
    field("restLengthField")->setValue(120);
    for (const bool on : {true, false, true}) {
        EXPECT_EQ(rest->isChecked(), on);
        for (QWidget* control : group) {
            EXPECT_EQ(control->isEnabled(), on) << control->objectName().toStdString();
        }
        EXPECT_EQ(settings->restCount(), 5);
        EXPECT_EQ(settings->restLength(), 120);
        // Flips the switch for the next pass, so the expected states must alternate, starting with
        // on.
        rest->click();
    }
}

TEST_F(BatchSettingsTest, ARunFixesTheIntervalsOnlyAndLeavesTheRestUsable) {
    settings->setIntervalsEnabled(false);
    for (const char* name : {"shortestIntervalLabel", "longestIntervalLabel",
                             "shortestIntervalField", "longestIntervalField"}) {
        // Searching for QWidget lets one loop cover both labels and fields.
        EXPECT_FALSE(settings->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_TRUE(settings->findChild<QWidget*>(QStringLiteral("restCheckBox"))->isEnabled());
    settings->setIntervalsEnabled(true);
    EXPECT_TRUE(field("shortestIntervalField")->isEnabled());
}
