#include "comments/ReviewCheck.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quillora::comments {

namespace {

// Words that fit under any resource: thanks, praise, complaint without a cause, fillers and
// function words. What is left of a comment once they are taken out is what it says of the
// resource.
constexpr std::array StockWords = {
    // thanks
    u"谢谢",
    u"感谢",
    u"多谢",
    u"感激",
    u"谢",
    u"分享",
    u"楼主",
    u"作者",
    u"博主",
    u"up主",
    u"大神",
    u"大佬",
    u"老师",
    u"提供",
    u"共享",
    u"上传",
    u"辛苦了",
    u"辛苦",
    // praise
    u"非常好",
    u"十分好",
    u"很好",
    u"挺好",
    u"真好",
    u"不错",
    u"很棒",
    u"非常棒",
    u"太棒了",
    u"太好了",
    u"棒",
    u"赞",
    u"点赞",
    u"赞一个",
    u"好评",
    u"表扬一个",
    u"给力",
    u"牛逼",
    u"牛",
    u"厉害",
    u"优秀",
    u"完美",
    u"满分",
    u"5分",
    u"强大",
    u"推荐",
    u"强烈推荐",
    u"值得",
    u"值得学习",
    u"值得一看",
    u"值得收藏",
    u"值得推荐",
    u"实用",
    u"好用",
    u"有用",
    u"有用处",
    u"有帮助",
    u"帮助很大",
    u"帮助相当大",
    u"帮助",
    u"受益匪浅",
    u"获益良多",
    u"好东西",
    u"好资源",
    u"感觉不错",
    u"感觉很好",
    u"简单易用",
    u"简单好用",
    u"good",
    u"nice",
    u"great",
    u"thanks",
    u"thank",
    u"thx",
    u"ok",
    u"useful",
    // what any download is
    u"资源",
    u"东西",
    u"文件",
    u"内容",
    u"资料",
    u"下载",
    u"看看",
    u"看一下",
    u"看下",
    u"学习",
    u"学习一下",
    u"学习学习",
    u"研究",
    u"研究研究",
    u"研究一下",
    u"参考",
    u"参考价值",
    u"学习价值",
    u"收藏",
    u"支持",
    u"顶",
    u"路过",
    u"来了",
    u"可以",
    u"还可以",
    u"还行",
    u"能用",
    u"可用",
    u"亲测",
    u"测试",
    u"一般",
    u"一般般",
    // complaint without a cause
    u"垃圾",
    u"骗积分",
    u"骗分",
    u"积分",
    u"坑人",
    u"坑",
    u"差评",
    u"没用",
    u"不好",
    u"不行",
    // fillers and function words
    u"哈哈",
    u"哈",
    u"嘿嘿",
    u"呵呵",
    u"嘻嘻",
    u"好好",
    u"好",
    u"的",
    u"了",
    u"啊",
    u"呀",
    u"吧",
    u"呢",
    u"哦",
    u"噢",
    u"嗯",
    u"啦",
    u"哇",
    u"很",
    u"非常",
    u"十分",
    u"挺",
    u"蛮",
    u"太",
    u"真的",
    u"真是",
    u"真",
    u"特别",
    u"超级",
    u"确实",
    u"实在是",
    u"简直是",
    u"是",
    u"我",
    u"你",
    u"他",
    u"大家",
    u"这个",
    u"这",
    u"那",
    u"个",
    u"一下",
    u"一个",
    u"一",
    u"也",
    u"都",
    u"就是",
    u"就",
    u"还是",
    u"还",
    u"又",
    u"和",
    u"吗",
    u"么",
    u"感觉",
    u"觉得",
    u"正在",
    u"在",
    u"有",
    u"给",
    u"用",
    u"下",
    u"但是",
    u"不过",
    u"可惜",
    u"以后",
    u"先",
    u"再",
    u"得",
    u"地",
    u"着",
    u"过",
    u"等",
};

// The stock words by first character, longer before shorter.
class StockLexicon {
public:
    StockLexicon() {
        for (const char16_t* word : StockWords) {
            const QString text = QString::fromUtf16(word);
            m_words[text.front()].append(text);
        }
        for (QStringList& words : m_words) {
            std::stable_sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
                return a.size() > b.size();
            });
        }
    }

    // How much of the bare text `form` is left once the stock words are taken out: a Chinese
    // character counts 1, a Latin word or number 2.
    int content(QStringView form) const {
        int units = 0;
        for (qsizetype at = 0; at < form.size();) {
            const QChar c = form[at];
            if (c == u' ') {
                ++at;
                continue;
            }
            const qsizetype stock = stockAt(form.sliced(at));
            if (stock > 0) {
                at += stock;
                continue;
            }
            if (ReviewForms::isWordLetter(c)) {
                while (at < form.size() && ReviewForms::isWordLetter(form[at])) {
                    ++at;
                }
                units += 2;
            } else {
                ++at;
                ++units;
            }
        }
        return units;
    }

private:
    // The length of the longest stock word at the start of `rest`; a Latin one only as a whole
    // word. 0 when none.
    qsizetype stockAt(QStringView rest) const {
        const auto words = m_words.constFind(rest.front());
        if (words == m_words.cend()) {
            return 0;
        }
        for (const QString& word : *words) {
            if (!rest.startsWith(word)) {
                continue;
            }
            const bool latin = ReviewForms::isWordLetter(word.back());
            if (latin && rest.size() > word.size() &&
                ReviewForms::isWordLetter(rest[word.size()])) {
                continue; // "ok" at the start of "okhttp"
            }
            return word.size();
        }
        return 0;
    }

    QHash<QChar, QStringList> m_words;
};

const StockLexicon& stockLexicon() {
    static const StockLexicon lexicon;
    return lexicon;
}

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

// Too little said once stock words are taken out of the bare form.
bool isPerfunctory(QStringView bare) {
    return stockLexicon().content(bare) < LeastContent;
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
    const bool meaningless = isMeaningless(comment);
    if (bare.isEmpty() && !meaningless) {
        find(ReviewRule::Generic, QStringLiteral("评论是空的"));
        return verdict;
    }
    if (meaningless) {
        find(ReviewRule::Meaningless,
             QStringLiteral("由标点、表情、数字、字母或重复的字符堆砌而成，没有实际意思"));
    } else if (isPerfunctory(bare)) {
        find(ReviewRule::Generic,
             QStringLiteral("内容空泛：只有“好”“感谢分享”一类放在任何资源下都说得通的话，"
                            "没有说到这份资源本身"));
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
    return verdict;
}

} // namespace quillora::comments
