/*
 * Reduces comments to forms that can be compared by number. bare() folds compatibility forms and
 * case and turns other characters into blanks, canonical() also replaces synonyms, and bigrams()
 * hashes neighbouring units of such a form into a sorted set. closeness() and containment() count
 * what two sets share, so both sides must come from bigrams() and through the same folding.
 */
#include "comments/ReviewForms.h"

#include <algorithm>
#include <iterator>

namespace quillora::comments {

ReviewForms::ReviewForms(const SynonymTable& table) {
    for (const QStringList& group : table.members()) {
        QString first;
        for (const QString& phrase : group) {
            const QString form = bare(phrase);
            if (form.isEmpty()) {
                continue; // punctuation: dropped from every form anyway
            }
            if (first.isEmpty()) {
                first = form;
            }
            // Filed under its first character, so canonical() tests few phrases at a position; the
            // group's first non-empty form stands for the whole group.
            m_phrases[form.front()].push_back({form, first});
        }
    }
    for (std::vector<Phrase>& phrases : m_phrases) {
        // Longest first, so canonical() does not stop at a phrase that merely begins a longer one;
        // the stable sort lets the earlier group win between equal forms.
        std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) {
            return a.bare.size() > b.bare.size();
        });
    }
}

QString ReviewForms::bare(QStringView text) {
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString form;
    form.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isLetterOrNumber()) {
            form += c;
        } else if (!form.isEmpty() && form.back() != u' ') {
            // A run of other characters gives one blank, and none at the start: "Hi, Qt!" becomes
            // "hi qt".
            form += u' ';
        }
    }
    if (form.endsWith(u' ')) {
        form.chop(1);
    }
    return form;
}

QString ReviewForms::canonical(QStringView text) const {
    const QString form = bare(text);
    QString result;
    result.reserve(form.size());
    for (qsizetype at = 0; at < form.size();) {
        const QStringView rest = QStringView(form).sliced(at);
        if (rest.front() == u' ') {
            result += u' ';
            ++at;
            continue;
        }
        const auto candidates = m_phrases.constFind(rest.front());
        const Phrase* found = nullptr;
        if (candidates != m_phrases.cend()) {
            for (const Phrase& phrase : *candidates) {
                if (rest.startsWith(phrase.bare)) {
                    found = &phrase;
                    break;
                }
            }
        }
        if (found) {
            result += found->canonical;
            // Steps past the matched source text, so a replacement is not searched for synonyms
            // again.
            at += found->bare.size();
        } else {
            result += form[at];
            ++at;
        }
    }
    return result;
}

bool ReviewForms::isWordLetter(QChar c) {
    // Latin, Greek, Cyrillic and the like, and digits; CJK ideographs, kana and hangul stand alone.
    return c.isLetterOrNumber() && c.unicode() < 0x2E80;
}

// Blanks separate units but are none themselves: "qt6 源码" gives the units "qt6", "源" and "码",
// hence two bigrams.
Bigrams ReviewForms::bigrams(QStringView form) {
    std::vector<quint32> words;
    for (qsizetype at = 0; at < form.size();) {
        if (form[at] == u' ') {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        if (isWordLetter(form[at])) {
            while (end < form.size() && isWordLetter(form[end])) {
                ++end;
            }
        }
        words.push_back(quint32(qHash(form.sliced(at, end - at))));
        at = end;
    }
    Bigrams result;
    // A single unit has no neighbour; its own hash keeps one-word texts comparable instead of
    // empty.
    if (words.size() == 1) {
        result.push_back(words.front());
        return result;
    }
    result.reserve(words.empty() ? 0 : words.size() - 1);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        result.push_back(quint32(qHashMulti(0, words[i], words[i + 1])));
    }
    // sharedCount() walks two lists in step and needs them sorted; with duplicates removed, a
    // repeated phrase counts once.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

namespace {

std::size_t sharedCount(const Bigrams& a, const Bigrams& b) {
    std::size_t shared = 0;
    auto i = a.cbegin();
    auto j = b.cbegin();
    while (i != a.cend() && j != b.cend()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

} // namespace

double ReviewForms::closeness(const Bigrams& a, const Bigrams& b) {
    if (a.empty() || b.empty()) {
        return 0.0; // nothing to compare
    }
    // Sets of 4 and 6 bigrams that share 3 score 2 * 3 / 10 = 0.6.
    return 2.0 * double(sharedCount(a, b)) / double(a.size() + b.size());
}

// One-sided, unlike closeness(): 7 of the part's 10 bigrams found give 0.7, however long the whole
// is.
double ReviewForms::containment(const Bigrams& part, const Bigrams& whole) {
    if (part.empty()) {
        return 0.0;
    }
    return double(sharedCount(part, whole)) / double(part.size());
}

} // namespace quillora::comments
