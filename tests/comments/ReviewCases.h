#pragma once

// The review check's table of cases (fixtures/review-cases.tsv): the published standards'
// examples and counter-examples and cases of each rule. Shared by the test and the benchmark
// that reports the share caught.

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quillora::comments::testing {

struct ReviewCase {
    QString expect; // "pass" or the id of the rule it breaks
    bool knownMiss = false;
    QString comment;
    ReviewSubject subject;
    QStringList thread;
    QStringList own; // on other resources

    bool sound() const { return expect == QStringLiteral("pass"); }
};

inline QList<ReviewCase> readReviewCases(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    const auto split = [](const QString& field) {
        return field.isEmpty() ? QStringList() : field.split(QStringLiteral(" || "));
    };
    QList<ReviewCase> cases;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 7) {
            throw std::runtime_error("bad case line: " + line.toStdString());
        }
        ReviewCase entry;
        entry.expect = fields[0];
        entry.knownMiss = fields[1] == QStringLiteral("miss");
        entry.comment = fields[2];
        entry.subject = {QStringLiteral("this"), fields[3], fields[4]};
        entry.thread = split(fields[5]);
        entry.own = split(fields[6]);
        cases.append(entry);
    }
    return cases;
}

inline ReviewVerdict checkCase(const ReviewCheck& check, const ReviewCase& entry) {
    CommentIndex thread(check.forms());
    for (const QString& text : entry.thread) {
        thread.add(text, entry.subject.resourceId);
    }
    CommentIndex own(check.forms());
    for (const QString& text : entry.own) {
        own.add(text, QStringLiteral("other"), QStringLiteral("另一份资源"));
    }
    return check.check(entry.comment, entry.subject, &thread, &own);
}

} // namespace quillora::comments::testing
