#pragma once

#include "comments/RandomSource.h"
#include "comments/SynonymTable.h"

#include <QString>
#include <QStringView>

namespace quillora::comments {

// Rewords a comment: read from left to right, the longest phrase of the table that begins at
// each position is replaced by one other phrase of its group, drawn uniformly once per phrase
// (every occurrence of a phrase gets the same one); reading goes on after the phrase, so a
// phrase inside a longer one is not replaced on its own and a replacement is never replaced
// again. A phrase in several groups draws from the first that holds another phrase. Then the
// text is trimmed of characters 0 to 32 at both ends, and sentence punctuation between Chinese
// text turns Chinese: "," "." become "，" "。" and a blank between two Chinese characters "，";
// inside numbers, versions, Latin words and code they stay. The first form reads the built-in
// table afresh.
QString spinSynonyms(QStringView comment, RandomSource& random = RandomSource::shared());
QString spinSynonyms(QStringView comment, const SynonymTable& table, RandomSource& random);

} // namespace quillora::comments
