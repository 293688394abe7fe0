/*
 * Exercises the settings panel through key, mouse and focus events, finding its controls by object
 * name. The fixture builds a new window for each test, so changes made by one test do not reach
 * the next. A typed number takes effect when the focus leaves its field, which is why type() and
 * leave() are separate steps. Tests that are not about editing call setValue() instead.
 */
#include "batch/BatchSettings.h"
#include "batch/WholeNumberField.h"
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
    // The second widget exists only to take the focus. Parented to the window, both widgets are
    // destroyed with it.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        settings = new BatchSettings(&window);
        elsewhere = new QPushButton(QStringLiteral("elsewhere"), &window);
        layout->addWidget(settings);
        layout->addWidget(elsewhere);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus changes need an active window; failing fatally here skips the test body instead of
        // letting the focus checks fail misleadingly.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Returns null when no child has that name, and the callers dereference the result unchecked,
    // so a renamed control crashes the test.
    WholeNumberField* field(const char* name) const {
        return settings->findChild<WholeNumberField*>(QString::fromLatin1(name));
    }

    // Replaces the field's text by typing, without leaving the field.
    void type(WholeNumberField* target, const QString& text) {
        target->setFocus();
        target->selectAll();
        // Clearing is a step of its own, so an empty text leaves the field blank rather than
        // unchanged.
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, text);
    }

    // Moving the focus is what makes the field commit its text.
    void leave() { elsewhere->setFocus(); }

    QWidget window;
    BatchSettings* settings = nullptr;
    QPushButton* elsewhere = nullptr;
};

TEST_F(BatchSettingsTest, StartsWithTheDefaultsAndTheRestOff) {
    EXPECT_EQ(settings->title(), QStringLiteral("参数设置"));
    EXPECT_EQ(settings->shortestInterval(), 70);
    EXPECT_EQ(settings->longestInterval(), 120);
    EXPECT_FALSE(settings->restEnabled());
    EXPECT_EQ(settings->restCount(), 2);
    EXPECT_EQ(settings->restLength(), 60);
    EXPECT_EQ(field("sCurrencyEdit1")->toolTip(), QStringLiteral("设置范围：70秒 - 600秒"));
    EXPECT_EQ(field("sCurrencyEdit2")->toolTip(), QStringLiteral("设置范围：120秒 - 1000秒"));
    EXPECT_EQ(field("sCurrencyEdit3")->toolTip(), QStringLiteral("设置范围：2次 - 30次"));
    EXPECT_EQ(field("sCurrencyEdit4")->toolTip(), QStringLiteral("设置范围：60秒 - 600秒"));
    // The rest is off at the start, so its labels must be greyed out together with its fields.
    for (const char* name : {"Label17", "Label18", "Label19", "Label20"}) {
        EXPECT_FALSE(settings->findChild<QLabel*>(QString::fromLatin1(name))->isEnabled());
    }
    EXPECT_FALSE(field("sCurrencyEdit3")->isEnabled());
}

TEST_F(BatchSettingsTest, LeavingAFieldClampsItsNumberIntoTheRange) {
    struct Case {
        const char* field;
        QString typed;
        int value;
    };
    // Cases run in order on the same widgets. The empty entry for sCurrencyEdit2 follows one that
    // ended at 1000, so the expected 120 shows that blank text gives the minimum, not the previous
    // value. "0031" is read as 31 and then limited to 30.
    const Case cases[] = {
        {"sCurrencyEdit1", QStringLiteral("50"), 70},
        {"sCurrencyEdit1", QStringLiteral("601"), 600},
        {"sCurrencyEdit1", QStringLiteral("333"), 333},
        {"sCurrencyEdit2", QStringLiteral("5000"), 1000},
        {"sCurrencyEdit2", QString(), 120},
        {"sCurrencyEdit3", QString(), 2},
        {"sCurrencyEdit3", QStringLiteral("0031"), 30},
        {"sCurrencyEdit4", QStringLiteral("9"), 60},
    };
    // The rest fields are disabled until this is checked, and a disabled field cannot take the
    // focus or typing.
    settings->findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        WholeNumberField* target = field(c.field);
        type(target, c.typed);
        leave();
        EXPECT_EQ(target->value(), c.value);
        // The text must be rewritten as well: after "0031" the field shows "30".
        EXPECT_EQ(target->text(), QString::number(c.value));
    }
}

TEST_F(BatchSettingsTest, TypingLettersOrSignsChangesNothing) {
    WholeNumberField* target = field("sCurrencyEdit2");
    // Refused characters are dropped one by one while the digits around them stay: of "-1x5.0" the
    // 1, 5 and 0 remain.
    type(target, QStringLiteral("-1x5.0"));
    EXPECT_EQ(target->findChild<QLineEdit*>()->text(), QStringLiteral("150"));
}

TEST_F(BatchSettingsTest, AFieldReadMidEditGivesItsLastValidValue) {
    settings->findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(true);
    type(field("sCurrencyEdit3"), QStringLiteral("7"));
    // 7 already lies within 2 to 30, yet the old value 2 is reported until the focus leaves.
    EXPECT_EQ(settings->restCount(), 2);
    leave();
    EXPECT_EQ(settings->restCount(), 7);

    // An empty text, "4" and then "45" are all below the minimum of 60. The getter must keep
    // answering 60 at each step, and leaving the field raises 45 to 60.
    type(field("sCurrencyEdit4"), QString());
    EXPECT_EQ(settings->restLength(), 60);
    QTest::keyClicks(field("sCurrencyEdit4"), QStringLiteral("4"));
    EXPECT_EQ(settings->restLength(), 60);
    QTest::keyClicks(field("sCurrencyEdit4"), QStringLiteral("5"));
    EXPECT_EQ(settings->restLength(), 60);
    leave();
    EXPECT_EQ(settings->restLength(), 60);
}

TEST_F(BatchSettingsTest, AClickIntoAFieldSelectsItsText) {
    WholeNumberField* target = field("sCurrencyEdit1");
    // The click lands near the left edge, where a plain line edit would only place the cursor.
    QTest::mouseClick(target->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(target->findChild<QLineEdit*>()->selectedText(), QStringLiteral("70"));
}

TEST_F(BatchSettingsTest, TheSpanMustBeFiftySecondsOrMore) {
    struct Case {
        int shortest;
        int longest;
        bool valid;
        int corrected;
    };
    // The corrected value is the shortest interval plus 50 in every row: 71 gives 121 and 600
    // gives 650. The last row shows that the correction also shortens a span that was already
    // valid, from 1000 to 150.
    const Case cases[] = {
        {70, 120, true, 120},
        {71, 120, false, 121},
        {600, 620, false, 650},
        {100, 1000, true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortest);
        field("sCurrencyEdit1")->setValue(c.shortest);
        field("sCurrencyEdit2")->setValue(c.longest);
        EXPECT_EQ(settings->IntervalSpanValid(), c.valid);
        // Called for valid spans too, since the method itself does not depend on the check before
        // it.
        settings->correctLongestInterval();
        EXPECT_EQ(settings->longestInterval(), c.corrected);
        EXPECT_TRUE(settings->IntervalSpanValid());
    }
}

TEST_F(BatchSettingsTest, TheRestSwitchEnablesItsFieldsAndKeepsTheirValues) {
    auto* rest = settings->findChild<QCheckBox*>(QStringLiteral("sCheckBox1"));
    const std::vector<QWidget*> group = {
        settings->findChild<QLabel*>(QStringLiteral("Label17")),
        settings->findChild<QLabel*>(QStringLiteral("Label18")),
        settings->findChild<QLabel*>(QStringLiteral("Label19")),
        settings->findChild<QLabel*>(QStringLiteral("Label20")),
        field("sCurrencyEdit3"),
        field("sCurrencyEdit4"),
    };
    // Switches the rest on, so the loop begins with the checked state.
    rest->click();
    field("sCurrencyEdit3")->setValue(5);
    field("sCurrencyEdit4")->setValue(120);
    // Each pass checks the current state and then clicks to reach the next. The values 5 and 120
    // must survive the pass in which the fields are disabled.
    for (const bool on : {true, false, true}) {
        EXPECT_EQ(rest->isChecked(), on);
        for (QWidget* control : group) {
            EXPECT_EQ(control->isEnabled(), on) << control->objectName().toStdString();
        }
        EXPECT_EQ(settings->restCount(), 5);
        EXPECT_EQ(settings->restLength(), 120);
        rest->click();
    }
}

TEST_F(BatchSettingsTest, ARunFixesTheIntervalsOnlyAndLeavesTheRestUsable) {
    settings->setIntervalsEnabled(false);
    for (const char* name : {"Label15", "Label16", "sCurrencyEdit1", "sCurrencyEdit2"}) {
        EXPECT_FALSE(settings->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    }
    // The switch stays usable during a run; its fields are not checked here because the rest is
    // still off.
    EXPECT_TRUE(settings->findChild<QWidget*>(QStringLiteral("sCheckBox1"))->isEnabled());
    settings->setIntervalsEnabled(true);
    EXPECT_TRUE(field("sCurrencyEdit1")->isEnabled());
}
