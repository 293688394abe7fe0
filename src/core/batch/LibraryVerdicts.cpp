/*
 * Tells whether a library comment is bound to fail the review pre-check, doing the costly work
 * once per comment. A query goes through at(), which judges the text alone on first sight, and
 * then through follow(), which compares its bigrams with the batch's entries and the journal's.
 * Each Repeats remembers how far into its index it has read, so later queries look only at what
 * was added. Findings stay until clear(), except those of the journal, which checkJournal() drops
 * when that index reports a change.
 */
#include "core/batch/LibraryVerdicts.h"

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"

namespace quillora::core {

LibraryVerdicts::LibraryVerdicts(const comments::ReviewCheck& check,
                                 const comments::CommentIndex* journal,
                                 const comments::CommentIndex& batch)
    : m_check(check)
    , m_journal(journal)
    , m_batch(batch) {
    if (m_journal) {
        m_journalRemovals = m_journal->removals().size();
        m_journalGeneration = m_journal->generation();
    }
}

void LibraryVerdicts::clear() {
    for (auto& section : m_sections) {
        section.clear();
    }
}

// Two different resources, or one unknown, settle the matter for every row. After A and A again,
// only rows under A are spared; once B follows, everyRow is set, because a row under A repeats B's
// comment and a row under B repeats A's.
void LibraryVerdicts::Repeats::take(const QString& resourceId) {
    if (resourceId.isEmpty() || (any && resourceId != onlyUnder)) {
        everyRow = true;
    } else if (!any) {
        any = true;
        onlyUnder = resourceId;
    }
}

bool LibraryVerdicts::Repeats::repeatedFor(const QString& resourceId) const {
    return everyRow || (any && (resourceId.isEmpty() || resourceId != onlyUnder));
}

LibraryVerdicts::Comment& LibraryVerdicts::at(int stars, qsizetype position, const QString& text) {
    // `stars` must be 1 to 5, as it picks the section. The text is read only on the first visit to
    // a position, so a library whose texts moved needs clear() first.
    Comment& comment = m_sections[std::size_t(stars - 1)][position];
    if (!comment.read) {
        comment.read = true;
        comment.key = text.trimmed();
        // What it breaks whatever the resource: heaped up, contact details, perfunctory. The
        // other findings may come or go with a resource's words (an insult the title holds, a
        // question about it, a comment naming nothing of it).
        const comments::ReviewVerdict alone = m_check.check(text, comments::ReviewSubject{});
        comment.failsAlone = alone.breaks(comments::ReviewRule::Meaningless) ||
                             alone.breaks(comments::ReviewRule::Contact) ||
                             alone.breaks(comments::ReviewRule::Generic);
        if (!comment.failsAlone) {
            comment.bigrams =
                comments::ReviewForms::bigrams(m_check.forms().canonical(QStringView(text)));
        }
    }
    return comment;
}

void LibraryVerdicts::follow(Repeats& repeats, const comments::CommentIndex& index,
                             const comments::Bigrams& bigrams) {
    const std::vector<comments::CommentIndex::Entry>& entries = index.entries();
    // `seen` stays 0 while the index is empty and returns to 0 when checkJournal() resets a
    // finding, so this search also serves those cases.
    if (repeats.seen == 0 && !entries.empty()) {
        // The closest entry, then the closest under another resource: all a row can be told by.
        const auto first =
            index.closest(bigrams, {}, qsizetype(entries.size()), comments::SameCommentCloseness);
        if (first && first->closeness >= comments::SameCommentCloseness) {
            repeats.take(first->entry->resourceId);
            if (!repeats.everyRow) {
                const auto other =
                    index.closest(bigrams, repeats.onlyUnder, qsizetype(entries.size()),
                                  comments::SameCommentCloseness);
                if (other && other->closeness >= comments::SameCommentCloseness) {
                    repeats.take(other->entry->resourceId);
                }
            }
        }
        repeats.seen = entries.size();
        return;
    }
    for (; repeats.seen < entries.size() && !repeats.everyRow; ++repeats.seen) {
        const comments::CommentIndex::Entry& entry = entries[repeats.seen];
        if (!entry.removed && comments::ReviewForms::closeness(bigrams, entry.bigrams) >=
                                  comments::SameCommentCloseness) {
            repeats.take(entry.resourceId);
        }
    }
    // Once everyRow is set the loop stops early; the entries left count as seen, since none can
    // change the finding.
    repeats.seen = std::max(repeats.seen, entries.size());
}

void LibraryVerdicts::checkJournal() {
    if (!m_journal) {
        return;
    }
    const std::size_t removals = m_journal->removals().size();
    const quint64 generation = m_journal->generation();
    // Repeats keeps no record of which entry led to a finding, so one that is gone cannot be
    // subtracted: the comparison starts over.
    if (removals != m_journalRemovals || generation != m_journalGeneration) {
        for (auto& section : m_sections) {
            for (auto& [position, comment] : section) {
                comment.journal = {};
            }
        }
    }
    m_journalRemovals = removals;
    m_journalGeneration = generation;
}

bool LibraryVerdicts::knownToFail(int stars, qsizetype position, const QString& text,
                                  const QString& resourceId) {
    Comment& comment = at(stars, position, text);
    if (comment.failsAlone) {
        return true;
    }
    if (comment.bigrams.empty()) {
        return false; // nothing a comment could repeat
    }
    follow(comment.batch, m_batch, comment.bigrams);
    if (comment.batch.repeatedFor(resourceId)) {
        return true;
    }
    if (m_journal) {
        // Must come before follow(), which would otherwise build on findings from entries since
        // removed.
        checkJournal();
        follow(comment.journal, *m_journal, comment.bigrams);
        return comment.journal.repeatedFor(resourceId);
    }
    return false;
}

} // namespace quillora::core
