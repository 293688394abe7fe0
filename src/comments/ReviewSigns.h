#pragma once

#include <QString>
#include <QStringView>

namespace quillora::comments {

// What a reviewer sees at a glance in a comment: words that tie it to a resource, and the kinds
// of comment rejected whatever else they say. Each takes the comment's bare form
// (ReviewForms::bare()).

// The insult the comment holds ("傻逼", "脑残", ...); empty when none. Words `subject` (the
// resource's title, description and type) holds are the resource's own: "废物回收" is no insult
// under a resource about it.
QString insultIn(QStringView bare, QStringView subject = {});
// The first complaint word of the comment ("垃圾", "骗积分", ...), leaving out those `subject`
// holds; empty when none.
QString complaintIn(QStringView bare, QStringView subject = {});
// The comment says the resource has not been looked at yet ("还没看", "回头再看").
bool saysNotYetSeen(QStringView bare);
// Chat, or a request for something else ("有没有人一起考研", "求推荐一本书", "还有别的吗").
bool asksForSomethingElse(QStringView bare);

// The comment shares a term with `text` (the resource's title, description and type): a Latin
// word, or two Chinese characters in a row that say more than any resource's words do.
bool sharesTerm(QStringView bare, QStringView text);
// The comment names a number or version, a chapter, section or page, or counts parts.
bool namesNumberOrChapter(QStringView bare);
// The comment names something a member can check: a number, chapter or version, a product,
// language or environment, a part of a resource (例题, 源码, 数据集, ...), who it suits or how it
// was used (毕业设计, 入门, ...), or a comparison with another resource.
bool namesSpecifics(QStringView bare);

} // namespace quillora::comments
