#include "core/history/ResourceDetails.h"

#include "site/ResourceReadJob.h"

namespace quillora::core {

ResourceDetails::ResourceDetails(site::SiteSession& site, QObject* parent)
    : QObject(parent)
    , m_site(site) {}

// The reads under way are children: they go with it, their exchanges ended.
ResourceDetails::~ResourceDetails() = default;

const ResourceDetail* ResourceDetails::detail(const QString& link) const {
    const auto found = m_details.constFind(link);
    return found == m_details.cend() ? nullptr : &*found;
}

void ResourceDetails::request(const QString& link) {
    if (link.isEmpty()) {
        return;
    }
    const auto found = m_details.constFind(link);
    if (found != m_details.cend() && found->state != ResourceDetail::State::Waiting) {
        return;
    }
    m_waiting.removeOne(link);
    m_waiting.prepend(link);
    if (found == m_details.cend()) {
        m_details.insert(link, {});
        Q_EMIT changed(link);
    }
    startWaiting();
}

void ResourceDetails::retry(const QString& link) {
    const auto found = m_details.find(link);
    if (found == m_details.end() || found->state != ResourceDetail::State::Failed) {
        return;
    }
    *found = {};
    m_waiting.prepend(link);
    Q_EMIT changed(link);
    startWaiting();
}

void ResourceDetails::clear() {
    for (const QPointer<site::ResourceReadJob>& read : std::as_const(m_reads)) {
        if (read) {
            read->disconnect(this);
            read->cancel();
        }
    }
    m_reads.clear();
    m_waiting.clear();
    m_details.clear();
    Q_EMIT cleared();
}

void ResourceDetails::startWaiting() {
    while (m_reads.size() < MaxInFlight && !m_waiting.isEmpty()) {
        const QString link = m_waiting.takeFirst();
        auto* read = new site::ResourceReadJob(m_site, link, this);
        m_reads.insert(link, read);
        connect(read, &site::ResourceReadJob::finished, this,
                [this, link](const site::ResourceRead& answer) { finished(link, answer); });
        m_details[link].state = ResourceDetail::State::Reading;
        read->start();
        Q_EMIT changed(link);
    }
}

void ResourceDetails::finished(const QString& link, const site::ResourceRead& read) {
    m_reads.remove(link);
    ResourceDetail& detail = m_details[link];
    if (read.ok() && read.page) {
        detail.state = ResourceDetail::State::Read;
        detail.typeWord = read.page->typeWord;
        detail.description = read.page->descriptionDocument;
        detail.score = site::resourceScore(read.thread);
        detail.comments = site::readSiteComments(read.thread);
    } else {
        detail.state = ResourceDetail::State::Failed;
        detail.error = read.error.value_or(QString());
    }
    Q_EMIT changed(link);
    startWaiting();
}

} // namespace quillora::core
