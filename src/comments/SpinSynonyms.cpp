#include "comments/SpinSynonyms.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quillora::comments {

namespace {

// One phrase of `members` other than `phrase`, each position equally likely; empty when there
// is none.
QString otherPhrase(const QStringList& members, QStringView phrase, RandomSource& random) {
    if (std::all_of(members.cbegin(), members.cend(),
                    [phrase](const QString& member) { return member == phrase; })) {
        return {};
    }
    qsizetype drawn = 0;
    do {
        drawn = random.position(members.size());
    } while (members[drawn] == phrase);
    return members[drawn];
}

QString trimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    return text.sliced(first, last - first);
}

// The table's phrases ordered by first character, longer before shorter; the same phrase in
// several groups stands once per group, in table order.
class PhraseIndex {
public:
    explicit PhraseIndex(const SynonymTable& table)
        : m_members(table.members()) {
        for (qsizetype group = 0; group < m_members.size(); ++group) {
            for (const QString& text : m_members[group]) {
                m_phrases.push_back({text, group, {}});
            }
        }
        std::sort(m_phrases.begin(), m_phrases.end(), [](const Phrase& a, const Phrase& b) {
            if (a.text.front() != b.text.front()) {
                return a.text.front() < b.text.front();
            }
            if (a.text.size() != b.text.size()) {
                return a.text.size() > b.text.size();
            }
            if (const int order = a.text.compare(b.text); order != 0) {
                return order < 0;
            }
            return a.group < b.group;
        });
    }

    // The longest phrase at the start of `text` (its first entry), or -1.
    qsizetype longestAt(QStringView text) const {
        const auto [first, last] =
            std::equal_range(m_phrases.cbegin(), m_phrases.cend(), text.front(), FirstCharacter{});
        for (auto it = first; it != last; ++it) {
            if (text.startsWith(it->text)) {
                return it - m_phrases.cbegin();
            }
        }
        return -1;
    }

    QStringView text(qsizetype phrase) const { return at(phrase).text; }

    // What stands for the phrase: drawn once from the first of its groups that holds another
    // phrase, then the same for every later occurrence; the phrase itself when no group can.
    QStringView replacement(qsizetype phrase, RandomSource& random) {
        Phrase& entry = at(phrase);
        if (!entry.drawn) {
            entry.drawn.emplace();
            for (auto it = m_phrases.cbegin() + phrase;
                 it != m_phrases.cend() && it->text == entry.text && entry.drawn->isEmpty(); ++it) {
                *entry.drawn = otherPhrase(m_members[it->group], entry.text, random);
            }
        }
        return entry.drawn->isEmpty() ? entry.text : QStringView(*entry.drawn);
    }

private:
    struct Phrase {
        QStringView text;             // a phrase of the table, which outlives the index
        qsizetype group;              // the group holding it
        std::optional<QString> drawn; // once drawn; empty when no group holds another phrase
    };
    struct FirstCharacter {
        bool operator()(const Phrase& phrase, QChar c) const { return phrase.text.front() < c; }
        bool operator()(QChar c, const Phrase& phrase) const { return c < phrase.text.front(); }
    };

    Phrase& at(qsizetype phrase) { return m_phrases[static_cast<std::size_t>(phrase)]; }
    const Phrase& at(qsizetype phrase) const { return m_phrases[static_cast<std::size_t>(phrase)]; }

    const QList<QStringList>& m_members;
    std::vector<Phrase> m_phrases;
};

// Chinese text around a mark: Han characters, kana, and the CJK and full-width punctuation.
bool isChineseText(QChar c) {
    const char16_t u = c.unicode();
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana ||
           c.script() == QChar::Script_Katakana || (u >= 0x3000 && u <= 0x303F) ||
           (u >= 0xFF00 && u <= 0xFFEF) || u == 0x2026;
}

// Sentence punctuation between Chinese text becomes Chinese: a run of "," and "." next to a
// Chinese character (blanks aside) turns full-width, the blanks around it go, and a run of blanks
// between two Chinese characters becomes "，". Marks and blanks inside numbers, versions, Latin
// words and code ("3.8", "Spring Boot", "README.md") stay as they are.
QString chinesePunctuation(const QString& text) {
    const qsizetype size = text.size();
    const auto isBlank = [&text](qsizetype at) {
        return text[at] == u' ';
    };
    const auto isMark = [&text](qsizetype at) {
        return text[at] == u',' || text[at] == u'.';
    };
    // The nearest character before `at` / from `at` on that is not a blank; a null QChar when none.
    const auto before = [&](qsizetype at) {
        while (at > 0 && isBlank(at - 1)) {
            --at;
        }
        return at > 0 ? text[at - 1] : QChar();
    };
    const auto after = [&](qsizetype at) {
        while (at < size && isBlank(at)) {
            ++at;
        }
        return at < size ? text[at] : QChar();
    };
    QString result;
    result.reserve(size);
    for (qsizetype at = 0; at < size;) {
        if (isMark(at)) {
            qsizetype end = at;
            while (end < size && isMark(end)) {
                ++end;
            }
            if (!isChineseText(before(at)) && !isChineseText(after(end))) {
                result += QStringView(text).sliced(at, end - at);
                at = end;
                continue;
            }
            while (result.endsWith(u' ')) {
                result.chop(1);
            }
            const QStringView run = QStringView(text).sliced(at, end - at);
            if (run.size() >= 2 && !run.contains(u',')) {
                result += u"……";
            } else {
                for (const QChar mark : run) {
                    result += mark == u',' ? u'，' : u'。';
                }
            }
            at = end;
            while (at < size && isBlank(at)) {
                ++at;
            }
            continue;
        }
        if (isBlank(at)) {
            qsizetype end = at;
            while (end < size && isBlank(end)) {
                ++end;
            }
            const bool betweenChinese = at > 0 && end < size && isChineseText(text[at - 1]) &&
                                        isChineseText(text[end]) && !isMark(end);
            result += betweenChinese ? QStringView(u"，") : QStringView(text).sliced(at, end - at);
            at = end;
            continue;
        }
        result += text[at];
        ++at;
    }
    return result;
}

} // namespace

QString spinSynonyms(QStringView comment, RandomSource& random) {
    return spinSynonyms(comment, SynonymTable::builtIn(), random);
}

QString spinSynonyms(QStringView comment, const SynonymTable& table, RandomSource& random) {
    PhraseIndex index(table);
    QString working;
    working.reserve(comment.size());
    // Left to right, the longest phrase at each position is replaced and the scan goes on after
    // it, so a replacement is never read again.
    for (qsizetype at = 0; at < comment.size();) {
        const QStringView rest = comment.sliced(at);
        if (const qsizetype phrase = index.longestAt(rest); phrase >= 0) {
            working += index.replacement(phrase, random);
            at += index.text(phrase).size();
        } else {
            working += comment[at];
            ++at;
        }
    }
    return chinesePunctuation(trimControls(working));
}

} // namespace quillora::comments
