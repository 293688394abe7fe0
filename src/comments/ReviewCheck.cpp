#include "comments/ReviewCheck.h"

#include "comments/ReviewSigns.h"
#include "comments/StockLexicon.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quillora::comments {

namespace {

bool isCjk(char32_t c) {
    return c >= 0x2E80 && QChar::isLetterOrNumber(c);
}

// `text` is one unit of at most four characters said again and again.
bool isRepeatedUnit(const QList<uint>& text, qsizetype leastRepeats) {
    for (qsizetype unit = 1; unit <= 4 && unit * leastRepeats <= text.size(); ++unit) {
        bool repeats = true;
        for (qsizetype i = unit; i < text.size() && repeats; ++i) {
            repeats = text[i] == text[i % unit];
        }
        if (repeats) {
            return true;
        }
    }
    return false;
}

// Most of `text` is a run along a keyboard row or the digits ("asdfgh", "123456").
bool isKeyboardRun(const QString& text) {
    static constexpr std::array Rows = {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm", u"1234567890"};
    qsizetype longest = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype run = 1;
        for (const char16_t* row : Rows) {
            const QStringView keys(row);
            for (qsizetype length = text.size() - at; length > run; --length) {
                const QStringView piece = QStringView(text).sliced(at, length);
                QString reversed = piece.toString();
                std::reverse(reversed.begin(), reversed.end());
                if (keys.contains(piece) || keys.contains(reversed)) {
                    run = length;
                    break;
                }
            }
        }
        longest = std::max(longest, run);
        at += run;
    }
    return longest >= 4 && longest * 10 >= text.size() * 6;
}

struct ContactPattern {
    QRegularExpression pattern;
    QString kind;
};

const std::vector<ContactPattern>& contactPatterns() {
    static const std::vector<ContactPattern> patterns = [] {
        const auto make = [](const char16_t* pattern, const char16_t* kind) {
            return ContactPattern{QRegularExpression(QString::fromUtf16(pattern)),
                                  QString::fromUtf16(kind)};
        };
        return std::vector<ContactPattern>{
            make(u"[a-z0-9._%+-]+@[a-z0-9-]+(\\.[a-z0-9-]+)+", u"电子邮箱"),
            make(u"(https?://|www\\.)\\S+|\\b[a-z0-9][a-z0-9-]*(\\.[a-z0-9-]+)*\\."
                 u"(com|cn|net|org|io|cc|top|xyz|me|vip|info|co)\\b",
                 u"网址"),
            make(u"(qq|扣扣|q号|q群|群号)[^\\d\\n]{0,6}\\d{5,11}", u"QQ 号"),
            make(
                u"(?<![a-z])((vx|wx)(?![a-z])|v信|微信|薇信|威信|weixin|wechat)(号)?[\\s:是为]{0,3}"
                u"[a-z0-9_-]{6,20}",
                u"微信号"),
            make(u"(?<!\\d)1[3-9]\\d([\\s-]?\\d){8}(?!\\d)", u"手机号码"),
            make(u"(?<!\\d)0\\d{2,3}-\\d{7,8}(?!\\d)", u"电话号码"),
            make(u"(联系|加我|私信|电话|手机)[^\\d\\n]{0,6}\\d{5,}", u"联系方式"),
        };
    }();
    return patterns;
}

QString quoted(const QString& text) {
    constexpr qsizetype Shown = 24;
    const QString simplified = text.simplified();
    return QStringLiteral("“%1”").arg(
        simplified.size() > Shown ? simplified.left(Shown) + QStringLiteral("…") : simplified);
}

QString percent(double closeness) {
    return QString::number(qRound(closeness * 100));
}

// Punctuation, emoji, digits, letters or one character heaped up.
bool isMeaningless(QStringView comment) {
    QList<uint> characters;
    bool letterOrDigit = false;
    bool cjk = false;
    for (const char32_t c : comment.toUcs4()) {
        if (QChar::isSpace(c)) {
            continue;
        }
        characters.append(c);
        letterOrDigit = letterOrDigit || QChar::isLetterOrNumber(c);
        cjk = cjk || isCjk(c);
    }
    if (characters.isEmpty()) {
        return false; // empty: perfunctory, not meaningless
    }
    if (!letterOrDigit) {
        return true; // punctuation, symbols and emoji only
    }
    QHash<uint, qsizetype> counts;
    qsizetype most = 0;
    for (const uint c : characters) {
        most = std::max(most, ++counts[c]);
    }
    if (characters.size() >= 3 && most * 3 >= characters.size() * 2) {
        return true; // one character heaped up
    }
    if (isRepeatedUnit(characters, cjk ? 3 : 2)) {
        return true; // "不错不错不错", "abcabc"
    }
    if (cjk) {
        return false;
    }
    const QString bare = ReviewForms::bare(comment).remove(u' ');
    const bool digitsOnly =
        std::all_of(bare.cbegin(), bare.cend(), [](QChar c) { return c.isDigit(); });
    return digitsOnly || isKeyboardRun(bare) || counts.size() <= 2;
}

// One stretch of a comment said again and again: the unit as the comment's bare form has it, and
// how many times it is said.
struct RepeatedStretch {
    QString unit;
    qsizetype times = 0;
};

// A unit of any length said three times or more in a row, making up most of the bare form
// ("Qt6 source code review" thrice). Blanks are left out of the comparison, so punctuation
// between the repeats does not hide them.
std::optional<RepeatedStretch> repeatedStretch(const QString& bare) {
    QList<uint> text;
    QList<qsizetype> at; // where each character of `text` stands in `bare`
    const QList<uint> all = bare.toUcs4();
    qsizetype offset = 0;
    for (const uint c : all) {
        if (c != u' ') {
            text.append(c);
            at.append(offset);
        }
        offset += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    const qsizetype size = text.size();
    for (qsizetype unit = 1; unit * 3 <= size; ++unit) {
        qsizetype run = 0; // characters in a row equal to the one a unit before
        for (qsizetype i = unit; i < size; ++i) {
            run = text[i] == text[i - unit] ? run + 1 : 0;
            const qsizetype stretch = run + unit;
            if (stretch >= 3 * unit && stretch * 3 >= size * 2) {
                const qsizetype first = i - stretch + 1;
                // Said to the end of the stretch: the longest run of it counts every repeat.
                qsizetype last = i;
                while (last + 1 < size && text[last + 1] == text[last + 1 - unit]) {
                    ++last;
                }
                const qsizetype from = at[first];
                const qsizetype to = at[first + unit - 1];
                const qsizetype width = QChar::requiresSurrogates(text[first + unit - 1]) ? 2 : 1;
                return RepeatedStretch{bare.sliced(from, to + width - from),
                                       (last - first + 1) / unit};
            }
        }
    }
    return std::nullopt;
}

// Too little said once stock words are taken out of the bare form.
bool isPerfunctory(QStringView bare) {
    return StockLexicon::builtIn().content(bare) < LeastContent;
}

// What kind of contact the comment holds ("网址", "QQ 号", ...); empty when none.
QString contactKind(QStringView comment) {
    const QString folded =
        comment.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (const ContactPattern& contact : contactPatterns()) {
        if (contact.pattern.match(folded).hasMatch()) {
            return contact.kind;
        }
    }
    return {};
}

// The resource's own words: its title, description and type.
QString subjectText(const ReviewSubject& subject) {
    return subject.title + u'\n' + subject.description + u'\n' + subject.type;
}

// What the comment says, judged as a whole: heaped up, abusive, perfunctory, or about something
// else. One finding at most, the one that says best why it would be rejected.
std::optional<ReviewFinding> judgeWhatItSays(QStringView comment, const QString& bare,
                                             const ReviewSubject& subject) {
    if (isMeaningless(comment)) {
        return ReviewFinding{
            ReviewRule::Meaningless,
            QStringLiteral("由标点、表情、数字、字母或重复的字符堆砌而成，没有实际意思")};
    }
    if (const auto stretch = repeatedStretch(bare)) {
        return ReviewFinding{ReviewRule::Meaningless,
                             QStringLiteral("同一段话%1说了 %2 遍，没有实际意思")
                                 .arg(quoted(stretch->unit))
                                 .arg(stretch->times)};
    }
    const QString ownWords = subjectText(subject);
    if (const QString insult = insultIn(bare, ownWords); !insult.isEmpty()) {
        return ReviewFinding{ReviewRule::Abusive,
                             QStringLiteral("含有辱骂的字眼“%1”：辱骂和人身攻击一律不能通过审核，"
                                            "有意见请说明资源具体哪里有问题")
                                 .arg(insult)};
    }
    // Tied to the resource: then neither chat nor a request for something else.
    const bool tied = sharesTerm(bare, ownWords) || namesNumberOrChapter(bare);
    const bool perfunctory = isPerfunctory(bare);
    if (perfunctory) {
        if (saysNotYetSeen(bare)) {
            return ReviewFinding{ReviewRule::Generic,
                                 QStringLiteral("还没看过资源：评论要在看过、用过之后写，"
                                                "说说里面有什么、用得怎么样")};
        }
        if (const QString complaint = complaintIn(bare, ownWords); !complaint.isEmpty()) {
            return ReviewFinding{ReviewRule::Abusive,
                                 QStringLiteral("只有“%1”这样的情绪，没有说明问题出在哪里："
                                                "差评也要写清楚缺了什么、哪里不对")
                                     .arg(complaint)};
        }
    }
    if (asksForSomethingElse(bare) && !tied) {
        return ReviewFinding{ReviewRule::Unrelated,
                             QStringLiteral("与这份资源无关：闲聊或打听别的事情、别的资源，"
                                            "不能通过审核；提问请问资源本身的内容")};
    }
    if (perfunctory) {
        return ReviewFinding{
            ReviewRule::Generic,
            QStringLiteral("内容空泛：只有“好”“感谢分享”一类放在任何资源下都说得通的话，"
                           "没有说到这份资源本身")};
    }
    return std::nullopt;
}

} // namespace

ReviewCheck::ReviewCheck() = default;

ReviewVerdict ReviewCheck::check(QStringView comment, const ReviewSubject& subject,
                                 const CommentIndex* thread,
                                 std::span<const OwnComments> own) const {
    ReviewVerdict verdict;
    const auto find = [&verdict](ReviewRule rule, QString reason) {
        verdict.findings.append({rule, std::move(reason)});
    };
    const QString bare = ReviewForms::bare(comment);
    if (bare.isEmpty() && !isMeaningless(comment)) {
        find(ReviewRule::Generic, QStringLiteral("评论是空的"));
        return verdict;
    }
    if (auto finding = judgeWhatItSays(comment, bare, subject)) {
        verdict.findings.append(std::move(*finding));
    }
    const Bigrams canonical = ReviewForms::bigrams(m_forms.canonical(comment));
    if (thread) {
        if (const auto match = thread->closest(canonical, {}, std::nullopt, SameCommentCloseness);
            match && match->closeness >= SameCommentCloseness) {
            find(ReviewRule::Copied,
                 QStringLiteral("与这份资源下已有的评论%1相同或相近（相似度 %2%）")
                     .arg(quoted(match->entry->text), percent(match->closeness)));
        }
    }
    std::optional<CommentIndex::Match> ownMatch;
    for (const OwnComments& comments : own) {
        if (!comments.index) {
            continue;
        }
        if (const auto match = comments.index->closest(canonical, subject.resourceId,
                                                       comments.limit, SameCommentCloseness);
            match && (!ownMatch || match->closeness > ownMatch->closeness)) {
            ownMatch = match;
        }
    }
    if (const auto& match = ownMatch; match && match->closeness >= SameCommentCloseness) {
        const QString where = match->entry->title.isEmpty()
                                  ? QStringLiteral("其他资源")
                                  : QStringLiteral("“%1”").arg(match->entry->title);
        find(ReviewRule::Repeated,
             QStringLiteral("与您在%1下的评论%2相同或相近（相似度 %3%）")
                 .arg(where, quoted(match->entry->text), percent(match->closeness)));
    }
    const Bigrams plain = ReviewForms::bigrams(bare);
    const auto containedIn = [&plain](const QString& text) {
        return ReviewForms::containment(plain, ReviewForms::bigrams(ReviewForms::bare(text)));
    };
    if (plain.size() >= 2 &&
        containedIn(subject.title + u'\n' + subject.description) >= CopiedFromTitleShare) {
        find(ReviewRule::Title, containedIn(subject.title) >= containedIn(subject.description)
                                    ? QStringLiteral("大部分照抄了资源的标题")
                                    : QStringLiteral("大部分照抄了资源的简介"));
    }
    if (const QString kind = contactKind(comment); !kind.isEmpty()) {
        find(ReviewRule::Contact, QStringLiteral("含有%1，评论里不能留联系方式或网址").arg(kind));
    }
    // Only a warning, and only where nothing graver was found: a comment that may pass but ties
    // itself to no resource.
    if (verdict.findings.isEmpty() && !sharesTerm(bare, subjectText(subject)) &&
        !namesSpecifics(bare)) {
        find(ReviewRule::Unspecific,
             QStringLiteral(
                 "泛泛而谈：没有提到这份资源的标题、简介或类型里的内容，也没有章节、版本、"
                 "运行环境、数字或您怎么用的它，放在任何资源下面都说得通，"
                 "审核时可能被当作内容空泛"));
    }
    return verdict;
}

} // namespace quillora::comments
