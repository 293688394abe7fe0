/*
 * Fetches a resource's page or its comment thread through a blocking request and hands the answer
 * to the matching reader or decoder. Address building and decoding stand apart from the request,
 * so they can be used without it.
 */
#include "site/ResourceFetch.h"

#include "site/BlockingRequest.h"
#include "site/ScriptText.h"
#include "site/SiteAddresses.h"
#include "site/SiteError.h"
#include "site/SiteText.h"

namespace quillora::site {

void requireSitePath(const QString& link) {
    if (!isSitePath(link)) {
        throw RequestError(SiteText::tr("资源链接无效，未发出请求：链接须以“/”开头且不含控制字符"));
    }
}

std::optional<ResourcePage> fetchResourcePage(BlockingRequest& request,
                                              const SiteAddresses& addresses, const QString& link) {
    requireSitePath(link);
    return readResourcePage(request.getPage(addresses.url(link)));
}

QString commentThreadAddress(const SiteAddresses& addresses, const QString& resourceId) {
    const QString t1 = currentTimeMillis();
    const QString t2 = currentTimeMillis();
    return addresses.commentThread(resourceId, t1, t2);
}

QString decodeCommentThread(const QString& answer) {
    // unescapeUnicode() drops one leading CR, unless an LF follows and makes it a pair. It returns
    // an empty string for a body it rejects.
    return unescapeUnicode(u'\r' + answer);
}

QString fetchCommentThread(BlockingRequest& request, const SiteAddresses& addresses,
                           const QString& resourceId) {
    return decodeCommentThread(request.getPage(commentThreadAddress(addresses, resourceId)));
}

} // namespace quillora::site
