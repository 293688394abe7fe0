#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace quillora::site {

struct HttpHeader {
    QByteArray name;
    QByteArray value;
};

// The bounds one exchange keeps, whatever the other end sends.
struct ExchangeLimits {
    std::chrono::milliseconds idleTimeout{30'000}; // no data for this long ends the exchange
    std::chrono::milliseconds deadline{120'000};   // the whole exchange, every hop included
    qint64 maxBodyBytes = 32 * 1024 * 1024;        // as received on the wire
    qint64 maxInflatedBytes = 32 * 1024 * 1024;    // after gzip/deflate
    int maxRedirects = 10;
};

// What one exchange came to.
struct SiteAnswer {
    QString body;                 // the last hop's decoded body
    int status = 0;               // the last hop's HTTP status; 0 when none arrived
    QUrl url;                     // the last hop's address
    std::optional<QString> error; // why the exchange failed, ready to be shown
    // The exchange failed after the request may have reached the site (a reset or cut-off
    // answer, a time-out, a cancel once it was sent): whatever it asked for may have been done.
    bool mayHaveReachedSite = false;
    bool cancelled = false; // ended by cancel(); `error` says so

    bool failed() const { return error.has_value(); }
    bool isHttpError() const { return status >= 400; }
};

// Throws RequestError when the answer failed or carries an HTTP error status.
void requirePage(const SiteAnswer& answer);

// One GET exchange with the site, asynchronous: redirects are followed hop by hop, each hop a
// new request that takes its cookies from the jar for its own address (so a cookie never
// follows a redirect to another host); a redirect from https to http is refused. Compressed
// answers are inflated here under a size cap, and the body is decoded by its charset (UTF-8
// when none is declared). The body is read as it arrives and the network layer buffers only a
// small window of it, so an answer past the cap ends the exchange holding no more than the cap.
// The HTTP status is reported, not judged.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within the constructor or cancel()); the object then deletes itself. Callers never delete
// it: they keep a QPointer to cancel it. cancel() after finished() changes nothing.
class SiteReply final : public QObject {
    Q_OBJECT
public:
    SiteReply(QNetworkAccessManager& network, const QString& address, QList<HttpHeader> headers,
              const ExchangeLimits& limits, QObject* parent = nullptr);
    ~SiteReply() override;

    // Ends the exchange at once; finished() follows with `cancelled` set.
    void cancel();

    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    void finished(const quillora::site::SiteAnswer& answer);

private:
    void startHop(const QUrl& url);
    void hopFinished();
    void readArrived();
    void failTooLarge();
    void abortHop();
    void fail(const QString& reason, bool mayHaveReachedSite);
    void finish();
    void emitFinished();

    QNetworkAccessManager& m_network;
    QList<HttpHeader> m_headers;
    ExchangeLimits m_limits;
    QUrl m_firstUrl;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body; // the hop's body as received, at most one byte past the cap
    QTimer m_idle;
    QTimer m_deadline;
    int m_hops = 0;
    bool m_finished = false;
    SiteAnswer m_answer;
};

} // namespace quillora::site
