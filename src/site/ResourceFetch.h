#pragma once

#include "site/ResourcePageReader.h"

#include <QString>

#include <optional>

namespace quillora::site {

class BlockingRequest;
struct SiteAddresses;

// GETs a resource's page (its link below the download site) and reads it. Throws RequestError
// when the exchange fails or when `link` is not a site path (nothing is requested then).
std::optional<ResourcePage> fetchResourcePage(BlockingRequest& request,
                                              const SiteAddresses& addresses, const QString& link);

// GETs a resource's comment thread and returns it decoded into plain HTML.
QString fetchCommentThread(BlockingRequest& request, const SiteAddresses& addresses,
                           const QString& resourceId);

// The address of a resource's comment thread (stamped with the time, as the site's page does),
// and the thread's answer decoded into plain HTML.
QString commentThreadAddress(const SiteAddresses& addresses, const QString& resourceId);
QString decodeCommentThread(const QString& answer);

// Throws RequestError unless `link` is a site path.
void requireSitePath(const QString& link);

} // namespace quillora::site
