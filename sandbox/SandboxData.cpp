/*
 * Supplies the content the sandbox serves, either generated from fixed word lists or read from a
 * JSON fixture, and looks resources up in it. The generator derives each field from the resource's
 * index alone, so the same arguments give the same data. The fixture reader fills the same
 * structures, with defaults for most absent fields, and gives up on the whole fixture at the first
 * error. Both kinds of lookup scan the list and return the first match.
 */
#include "sandbox/SandboxData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace quillora::sandbox {

namespace {

// Read in both directions, by the two functions below; a kind without a row here has an empty name
// and cannot be used in a fixture.
constexpr std::array<std::pair<BlockKind, QStringView>, 7> kindNames = {{
    {BlockKind::Pending, u"pending"},
    {BlockKind::Rated, u"rated"},
    {BlockKind::TooEarly, u"early"},
    {BlockKind::Deleted, u"deleted"},
    {BlockKind::NoStatus, u"nostatus"},
    {BlockKind::NoTitle, u"notitle"},
    {BlockKind::NoShare, u"noshare"},
}};

} // namespace

QString blockKindName(BlockKind kind) {
    for (const auto& [k, name] : kindNames) {
        if (k == kind) {
            return name.toString();
        }
    }
    return {};
}

std::optional<BlockKind> blockKindFromName(const QString& name) {
    for (const auto& [k, kindName] : kindNames) {
        if (name == kindName) {
            return k;
        }
    }
    return std::nullopt;
}

SandboxData SandboxData::demo(int resourceCount, int pageSize) {
    static constexpr std::array<QStringView, 12> titles = {
        u"Qt 6 跨平台开发实战源码",      u"数据结构与算法（C++ 描述）课件",
        u"单片机原理及接口技术 PPT",     u"Linux 常用命令速查表",
        u"机器学习入门笔记 & 代码",      u"HTML5 + CSS3 响应式网页模板",
        u"Python 爬虫示例 <初级篇>",     u"数据库系统概论期末复习资料",
        u"计算机网络：自顶向下方法习题", u"Android 应用开发案例集",
        u"毕业设计论文模板（Word）",     u"Java 面试题整理 2019",
    };
    static constexpr std::array<QStringView, 11> types = {
        u"zip文件", u"pdf文件", u"ppt文件", u"txt文件",  u"rar文件", u"word文件",
        u"7z文件",  u"xls文件", u"exe文件", u"其他文档", u"apk文件",
    };
    // These are plain text, although some hold markup characters and quotes; whoever puts them
    // into a page or a script has to escape them.
    static constexpr std::array<QStringView, 6> remarks = {
        u"资源不错，很有用处，谢谢分享！",  u"内容比较全，对初学者挺有帮助的。",
        u"It's useful，代码可以直接运行。", u"还行吧，不过有些地方讲得不够细。",
        u"下载下来看了，100% 是原版资料。", u"<b>好</b>资源，推荐 \"收藏\"。",
    };
    static constexpr std::array<QStringView, 5> users = {
        u"zhangsan_dev", u"小李飞刀", u"code-monkey", u"王工", u"qt_fan",
    };

    SandboxData data;
    data.member = {QStringLiteral("quillora_demo"), QStringLiteral("86")};
    data.pageSize = pageSize;
    for (int i = 0; i < resourceCount; ++i) {
        SandboxResource r;
        // The step of 37 keeps the ids distinct without making them consecutive: index 2 gets
        // 10486275.
        r.id = QString::number(10'486'201 + i * 37);
        r.owner = QStringLiteral("uploader%1").arg(i % 7);
        const auto n = static_cast<std::size_t>(i);
        r.title = titles[n % titles.size()].toString();
        // The titles repeat after 12 resources, and the edition number keeps them apart: index 11
        // has the last plain title, index 12 has the first one again with edition 2.
        if (i >= static_cast<int>(titles.size())) {
            r.title += QStringLiteral("（第 %1 版）").arg(i / static_cast<int>(titles.size()) + 1);
        }
        r.type = types[n % types.size()].toString();
        r.points = QString::number((i * 7) % 6);
        // The day stays within 1 to 28, so the date exists in every month. Index 13 gives month 2,
        // day 8, hour 17 and minute 49, which is 2019-02-08 17:49:00.
        r.time = QStringLiteral("2019-%1-%2 %3:%4:00")
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + (i * 7) % 28, 2, 10, QLatin1Char('0'))
                     .arg((i * 5) % 24, 2, 10, QLatin1Char('0'))
                     .arg((i * 13) % 60, 2, 10, QLatin1Char('0'));
        r.count = QString::number(1 + i % 3);
        // Three of every nine resources are something other than pending. With the default 36
        // resources, indexes 3, 12, 21 and 30 are rated, for example.
        switch (i % 9) {
        case 3:
            r.kind = BlockKind::Rated;
            break;
        case 5:
            r.kind = BlockKind::TooEarly;
            break;
        case 7:
            r.kind = BlockKind::Deleted;
            break;
        default:
            r.kind = BlockKind::Pending;
            break;
        }
        // Each of these indexes would be pending by the switch above, so the other kinds keep
        // their numbers. A set needs at least 32 resources to contain all three.
        if (i == 10) {
            r.kind = BlockKind::NoStatus;
        } else if (i == 22) {
            r.kind = BlockKind::NoTitle;
        } else if (i == 31) {
            r.kind = BlockKind::NoShare;
        }
        // Every fourth resource, from index 2 on, has no description at all, which differs from an
        // empty one.
        if (i % 4 != 2) {
            r.description =
                QStringLiteral("<p>%1：本资源整理自网络与个人学习笔记，仅供学习交流。</p>"
                               "<p>包含示例代码与说明文档，解压后即可使用。</p>")
                    .arg(r.title.toHtmlEscaped());
        }
        r.score = 3 + i % 3;
        const int commentCount = i % 5;
        // At most four comments, so c is a single digit and fits behind the fixed digits of the
        // time. Index 4 with c = 2 gives 2019-07-07 12:22.
        for (int c = 0; c < commentCount; ++c) {
            const auto k = static_cast<std::size_t>(i + c);
            r.comments.append({QStringLiteral("2019-%1-%2 1%3:2%4")
                                   .arg(1 + (i + c) % 12, 2, 10, QLatin1Char('0'))
                                   .arg(1 + c * 3, 2, 10, QLatin1Char('0'))
                                   .arg(c)
                                   .arg(c),
                               users[k % users.size()].toString(),
                               remarks[k % remarks.size()].toString()});
        }
        data.resources.append(std::move(r));
    }
    return data;
}

std::optional<SandboxData> SandboxData::fromJson(const QByteArray& json, QString* error) {
    // Callers may pass no error pointer; the reason is then dropped and only the empty result
    // tells of the failure.
    const auto fail = [error](const QString& why) -> std::optional<SandboxData> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        return fail(QStringLiteral("fixture is not a JSON object: ") + parseError.errorString());
    }
    const QJsonObject root = document.object();
    SandboxData data;
    const QJsonObject member = root.value(u"member").toObject();
    data.member = {member.value(u"name").toString(), member.value(u"points").toString()};
    // A missing or non-numeric pageSize becomes 10, while an explicit 0 or negative number is
    // refused below, because pageCount() divides by it.
    data.pageSize = root.value(u"pageSize").toInt(10);
    if (const QJsonValue pager = root.value(u"pager"); pager.isString()) {
        data.pager = pager.toString();
    }
    if (const QJsonValue answer = root.value(u"postAnswer"); answer.isString()) {
        data.postAnswer = answer.toString();
    }
    if (data.pageSize < 1) {
        return fail(QStringLiteral("pageSize must be at least 1"));
    }
    for (const QJsonValue& value : root.value(u"resources").toArray()) {
        const QJsonObject o = value.toObject();
        SandboxResource r;
        // Only JSON strings are taken: an id written as a number reads as empty and fails the
        // check at the end of the loop.
        r.id = o.value(u"id").toString();
        r.owner = o.value(u"owner").toString(QStringLiteral("someone"));
        r.title = o.value(u"title").toString();
        r.type = o.value(u"type").toString();
        r.points = o.value(u"points").toString();
        r.time = o.value(u"time").toString();
        r.count = o.value(u"count").toString();
        // An absent kind means pending, but a misspelt one rejects the fixture instead of passing
        // as pending.
        const auto kind = blockKindFromName(o.value(u"kind").toString(QStringLiteral("pending")));
        if (!kind) {
            return fail(QStringLiteral("unknown kind for resource ") + r.id);
        }
        r.kind = *kind;
        // Fractions of a second count: 1.5 becomes 1500 ms. Without a number the field stays
        // unset.
        if (const QJsonValue after = o.value(u"ratableAfterSeconds"); after.isDouble()) {
            r.ratableAfter =
                std::chrono::milliseconds(static_cast<qint64>(after.toDouble() * 1000));
        }
        // Testing for the key keeps "absent" apart from "empty": a description of "" is set and
        // empty, a missing one stays unset. The link and the summary work the same way.
        if (o.contains(u"description")) {
            r.description = o.value(u"description").toString();
        }
        if (o.contains(u"link")) {
            r.href = o.value(u"link").toString();
        }
        if (o.contains(u"summary")) {
            r.summary = o.value(u"summary").toString();
        }
        r.score = o.value(u"score").toInt();
        for (const QJsonValue& c : o.value(u"comments").toArray()) {
            const QJsonObject co = c.toObject();
            r.comments.append({co.value(u"time").toString(), co.value(u"user").toString(),
                               co.value(u"content").toString()});
        }
        if (r.id.isEmpty()) {
            return fail(QStringLiteral("a resource without id"));
        }
        data.resources.append(std::move(r));
    }
    return data;
}

// Rounds up, so a partly filled last page counts: 36 resources at 10 a page give 45 / 10 = 4. An
// empty list still has one page. pageSize must not be 0.
int SandboxData::pageCount() const {
    return qMax(1, static_cast<int>((resources.size() + pageSize - 1) / pageSize));
}

// The pointer leads into the list itself, so changes through it are kept, but it must not be held
// across adding or removing resources.
SandboxResource* SandboxData::findById(const QString& id) {
    for (SandboxResource& r : resources) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

// Compares with the link as shown, so a resource whose href is set is found by that href and not
// by its /detail/ path.
const SandboxResource* SandboxData::findByLink(const QString& path) const {
    for (const SandboxResource& r : resources) {
        if (r.link() == path) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace quillora::sandbox
