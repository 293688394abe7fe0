#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillora::comments {

// Words that fit under any resource (thanks, praise, complaint without a cause, fillers and
// function words) and how much of a comment is left once they are taken out: what it says of
// the resource.
class StockLexicon {
public:
    StockLexicon();

    static const StockLexicon& builtIn();

    // How much of the bare text `form` is left once the stock words are taken out: a Chinese
    // character counts 1, a Latin word or number 2.
    int content(QStringView form) const;
    // Whether `word` is a stock word as a whole ("thanks", "ok").
    bool isStock(QStringView word) const;

private:
    // The length of the longest stock word at the start of `rest`; a Latin one only as a whole
    // word. 0 when none.
    qsizetype stockAt(QStringView rest) const;

    QHash<QChar, QStringList> m_words; // by first character, longer before shorter
};

} // namespace quillora::comments
