/*
 * Builds one sandbox resource in memory from four arguments and fills the rest with fixed values,
 * so two resources differ only in id, title, points, kind and the description, which repeats the
 * title.
 */
#pragma once

#include "sandbox/SandboxData.h"

// A resource of the stand-in with a description and three comments (one with markup, one with
// an apostrophe), owned by "someone".
inline quillora::sandbox::SandboxResource standInResource(const char* id, const char* title,
                                                          const char* points,
                                                          quillora::sandbox::BlockKind kind) {
    quillora::sandbox::SandboxResource r;
    // Only the title is read as UTF-8; id and points go through Latin-1 and must stay plain ASCII
    // to come out as written.
    r.id = QString::fromLatin1(id);
    r.owner = QStringLiteral("someone");
    r.title = QString::fromUtf8(title);
    r.type = QStringLiteral("pdf文件");
    r.points = QString::fromLatin1(points);
    r.time = QStringLiteral("2019-01-01 10:00");
    r.count = QStringLiteral("1");
    r.kind = kind;
    r.score = 4;
    r.description =
        QStringLiteral("<p>简介 %1</p><img src=\"http://example.invalid/x.png\">").arg(r.title);
    r.comments = {
        {QStringLiteral("2019-01-02"), QStringLiteral("甲"), QStringLiteral("<b>好</b>资源")},
        {QStringLiteral("2019-01-03"), QStringLiteral("乙"), QStringLiteral("It's fine")},
        {QStringLiteral("2019-01-04"), QStringLiteral("丙"), QStringLiteral("还行")}};
    return r;
}
