#pragma once

#include "comments/SynonymTable.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace quillora::comments {

// A text's bigrams: pairs of neighbouring words, where a Chinese character is a word and so is a
// run of Latin letters and digits ("Spring", "3", "numpy"), each pair hashed to one number,
// sorted and without repeats. A Latin word weighs as much as a character, so a shared product
// name does not outweigh the rest of a comment.
using Bigrams = std::vector<quint32>;

// Comments in the forms the review check compares them in.
class ReviewForms {
public:
    explicit ReviewForms(const SynonymTable& table = SynonymTable::builtIn());

    // Compatibility-folded (full-width to half-width) and case-folded, letters and digits only,
    // anything between them one blank: "Python 3.8 下运行。" gives "python 3 8 下运行".
    static QString bare(QStringView text);
    // The bare text with each phrase of the synonym table (longest first, left to right) replaced
    // by the first phrase of its group, so a reworded copy reads as the comment it came from.
    QString canonical(QStringView text) const;

    // Whether `c` (of a bare text) belongs to a Latin word rather than standing as a word alone.
    static bool isWordLetter(QChar c);

    static Bigrams bigrams(QStringView form);
    // How alike two texts are: the Dice coefficient of their bigram sets, 2|A∩B| / (|A|+|B|),
    // from 0 (nothing shared) to 1 (the same bigrams).
    static double closeness(const Bigrams& a, const Bigrams& b);
    // The share of `part`'s bigrams that `whole` holds too: 1 when `part` is copied out of it.
    static double containment(const Bigrams& part, const Bigrams& whole);

private:
    struct Phrase {
        QString bare;
        QString canonical;
    };
    // By first character, longer before shorter.
    QHash<QChar, std::vector<Phrase>> m_phrases;
};

} // namespace quillora::comments
