#include "core/batch/BatchReview.h"

#include <array>

namespace quillora::core {

BatchReview::BatchReview() = default;
BatchReview::~BatchReview() = default;

void BatchReview::setJournal(const comments::CommentIndex* journal) {
    m_journal = journal;
    invalidate();
}

void BatchReview::setThread(const QString& resourceId, const QStringList& comments) {
    auto index = std::make_shared<comments::CommentIndex>(m_check.forms());
    for (const QString& comment : comments) {
        index->add(comment, resourceId);
    }
    m_threads.insert(resourceId, std::move(index));
    invalidate();
}

void BatchReview::setAbout(const QString& resourceId, const QString& description,
                           const QString& type) {
    m_about.insert(resourceId, {description, type});
    invalidate();
}

const comments::CommentIndex* BatchReview::thread(const QString& resourceId) const {
    const auto found = m_threads.constFind(resourceId);
    return found == m_threads.cend() ? nullptr : found->get();
}

void BatchReview::invalidate() {
    m_rows.reset();
    m_verdicts.clear();
}

std::optional<comments::ReviewVerdict> BatchReview::verdict(const QList<BatchEntry>& rows,
                                                            int row) const {
    const BatchEntry& entry = rows.at(row);
    if (entry.comment.trimmed().isEmpty()) {
        return std::nullopt;
    }
    if (m_verdicts.size() != std::size_t(rows.size())) {
        m_verdicts.assign(std::size_t(rows.size()), std::nullopt);
        m_rows.reset();
    }
    std::optional<comments::ReviewVerdict>& kept = m_verdicts[std::size_t(row)];
    if (kept) {
        return kept;
    }
    if (!m_rows) {
        m_rows = std::make_unique<comments::CommentIndex>(m_check.forms());
        m_entriesBefore.clear();
        for (const BatchEntry& other : rows) {
            m_entriesBefore.push_back(m_rows->size());
            if (!other.comment.trimmed().isEmpty()) {
                m_rows->add(other.comment, other.resourceId, other.name);
            }
        }
    }
    const std::array<comments::OwnComments, 2> own = {
        {{m_journal, {}}, {m_rows.get(), m_entriesBefore[std::size_t(row)]}}};
    const About about = m_about.value(entry.resourceId);
    kept =
        m_check.check(entry.comment, {entry.resourceId, entry.name, about.description, about.type},
                      thread(entry.resourceId), own);
    return kept;
}

} // namespace quillora::core
