#pragma once

#include "comments/RandomSource.h"
#include "comments/SynonymTable.h"

#include <QString>
#include <QStringView>

namespace quillora::comments {

// Rewords a comment: every phrase of the table found in the comment is replaced, wherever it
// stands in the text, by one other phrase of its group drawn uniformly; then the text is trimmed
// of characters 0 to 32 at both ends, and "," "." and inner blanks become "，" "。" "，".
// The first form reads the built-in table afresh.
QString spinSynonyms(QStringView comment, RandomSource& random = RandomSource::shared());
QString spinSynonyms(QStringView comment, const SynonymTable& table, RandomSource& random);

} // namespace quillora::comments
