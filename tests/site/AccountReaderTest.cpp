/*
 * Feeds literal page texts to the two account readers and checks the name and points they give
 * back, with no server or session behind them. readProbeAnswer gets one page and keeps the login
 * apart from the account, so a page can count as logged in and still yield no account.
 * readBrowserAccount gets three things, the visible text, the HTML and the address of the personal
 * space, and gives an account or nothing.
 */
#include "site/AccountReader.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace quillora::site;

TEST(ProbeAnswer, ReadsNameAndPointsOfTheMembersPage) {
    const QString page =
        QStringLiteral("<a href=\"https://i.example/x\" class=\"user_name\">张三 [1.0]</a>"
                       "<ul><li>积分： 86</li></ul><a>我的资源</a>");
    const ProbeAnswer answer = readProbeAnswer(page);
    EXPECT_TRUE(answer.loggedIn);
    ASSERT_TRUE(answer.account.has_value());
    EXPECT_EQ(answer.account->name, QStringLiteral("张三 [1.0]"));
    EXPECT_EQ(answer.account->points, QStringLiteral("86"));

    // The name link alone makes an account. Points that are missing from the page leave an empty
    // text, not a missing account.
    const ProbeAnswer noPoints =
        readProbeAnswer(QStringLiteral("我的资源 class=\"user_name\">李四</a>"));
    ASSERT_TRUE(noPoints.account.has_value());
    EXPECT_EQ(noPoints.account->points, QString());

    // The reverse: points without a name link give no account, yet the login still counts.
    const ProbeAnswer noName = readProbeAnswer(QStringLiteral("我的资源 <li>积分： 3</li>"));
    EXPECT_TRUE(noName.loggedIn);
    EXPECT_FALSE(noName.account.has_value());

    EXPECT_FALSE(readProbeAnswer(QStringLiteral("<form>登录</form>")).loggedIn);
}

TEST(BrowserAccount, NeedsTheLogOutWordAndTheNameLinkToThePersonalSpace) {
    const QString space = QStringLiteral("https://i.example.net");
    const QString html = QStringLiteral(
        "<div><a class=\"user_name\" href=\"https://i.example.net\" "
        "target=\"_blank\">王五(wang)</a>"
        "<a href=\"/logout\">退出</a></div>\n<ul><li>积分： 120 分</li>\n<li>等级</li></ul>");
    const auto account =
        readBrowserAccount(QStringLiteral("王五(wang) 退出 积分： 120 分"), html, space);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->name, QStringLiteral("王五(wang)"));
    EXPECT_EQ(account->points, QStringLiteral("120"));

    // The same html still contains 退出, so this fails only if the word is looked for in the first
    // argument, the visible text.
    EXPECT_FALSE(readBrowserAccount(QStringLiteral("登录"), html, space).has_value());
    // The address is literal: a dot in it matches only a dot.
    EXPECT_FALSE(readBrowserAccount(QStringLiteral("退出"),
                                    QString(html).replace(QStringLiteral("i.example"),
                                                          QStringLiteral("iXexample")),
                                    space)
                     .has_value());
    // Points that end in a tag rather than a blank; none at all.
    const auto tagEnd = readBrowserAccount(
        QStringLiteral("退出"),
        QString(html).replace(QStringLiteral("120 分"), QStringLiteral("7")), space);
    EXPECT_EQ(tagEnd->points, QStringLiteral("7"));
    // Cutting at the line break leaves the name link and 退出 and drops the whole list with the
    // points.
    const auto none =
        readBrowserAccount(QStringLiteral("退出"), html.left(html.indexOf(u'\n')), space);
    EXPECT_EQ(none->points, QString());
}
