#include "HttpRequest.h"

#include "HttpBody.h"
#include "SiteError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace quillora::site {

namespace {

// Errors that only say what status the server answered with; the answer itself is read.
bool isStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

QString reasonText(const QNetworkReply& reply, bool timedOut, std::chrono::milliseconds timeout) {
    if (timedOut) {
        return QStringLiteral("超过 %1 秒没有收到数据，请求已中止")
            .arg(static_cast<double>(timeout.count()) / 1000.0);
    }
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("连接被拒绝");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("连接被对方关闭，回应不完整");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("无法解析主机名 %1").arg(reply.url().host());
    case QNetworkReply::TimeoutError:
        return QStringLiteral("连接超时");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS 握手失败，证书未通过校验（%1）").arg(reply.errorString());
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("网络不可用");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("重定向次数过多");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("拒绝从 HTTPS 重定向到不安全的地址");
    default:
        return reply.errorString();
    }
}

// The address as the error text shows it: without its query, which may be long.
QString shownAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

HttpRequest::HttpRequest(QNetworkAccessManager& network, std::chrono::milliseconds transferTimeout)
    : m_network(network)
    , m_transferTimeout(transferTimeout) {}

QString HttpRequest::get(const QString& address, const QList<HttpHeader>& headers) {
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        throw RequestError(QStringLiteral("请求失败：地址无效（%1）").arg(address));
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    bool callerAcceptsEncoding = false;
    for (const HttpHeader& header : headers) {
        request.setRawHeader(header.name, header.value);
        if (header.name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0) {
            callerAcceptsEncoding = true;
        }
    }

    const std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    bool timedOut = false;
    {
        QEventLoop loop;
        QTimer idle;
        idle.setSingleShot(true);
        idle.setInterval(m_transferTimeout);
        const auto restart = [&idle] {
            idle.start();
        };
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &idle, restart);
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &idle, restart);
        QObject::connect(reply.get(), &QNetworkReply::redirected, &idle, restart);
        QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        idle.start();
        if (!reply->isFinished()) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }

    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (timedOut || (error != QNetworkReply::NoError && !(answered && isStatusError(error)))) {
        throw RequestError(
            QStringLiteral("请求 %1 失败：%2")
                .arg(shownAddress(url), reasonText(*reply, timedOut, m_transferTimeout)));
    }

    QByteArray body = reply->readAll();
    if (callerAcceptsEncoding) {
        // Qt only decompresses on its own when it chose the Accept-Encoding header itself.
        auto inflated = inflateBody(body, reply->rawHeader("Content-Encoding"));
        if (!inflated) {
            throw RequestError(
                QStringLiteral("请求 %1 失败：回应的压缩数据已损坏").arg(shownAddress(url)));
        }
        body = std::move(*inflated);
    }
    return decodeBody(body, reply->rawHeader("Content-Type"));
}

} // namespace quillora::site
