#pragma once

#include "sandbox/SandboxData.h"
#include "sandbox/SandboxHttp.h"
#include "sandbox/SandboxState.h"

#include <QElapsedTimer>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPair>
#include <QTcpServer>

#include <chrono>
#include <memory>
#include <optional>

namespace quillora::sandbox {

// A local stand-in of the download site on 127.0.0.1: the personal page, a login page whose
// form sets the session cookie, the history pages, resource pages, comment threads (JSONP)
// and comment posting with the site's rules (a login required, one comment per resource, a
// minimum interval between two accepted comments). Faults can be switched on per path.
class SandboxServer final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultCommentInterval{60'000};

    explicit SandboxServer(SandboxData data, QObject* parent = nullptr);

    // Listens on 127.0.0.1 at `port` (0: a free port).
    bool listen(quint16 port = 0);
    // Stops accepting connections: new requests are refused.
    void close();
    QString baseUrl() const;

    // The cookie a login sets, and the same as a Netscape cookies.txt line set.
    QNetworkCookie sessionCookie() const;
    QByteArray netscapeCookies() const;
    // Replaces the file at `path` (its folder made if need be) with netscapeCookies(); the reason
    // when that failed.
    std::optional<QString> writeCookiesFile(const QString& path) const;

    void setCommentInterval(std::chrono::milliseconds interval) { m_commentInterval = interval; }
    // Answers every post with `answer` from now on (SandboxData::postAnswer); none: as the site.
    void setPostAnswer(std::optional<QString> answer) { m_data.postAnswer = std::move(answer); }
    // Applies `fault` to every request whose path begins with `pathPrefix`; Fault::None removes.
    void setFault(const QString& pathPrefix, Fault fault);
    void clearFaults() { m_faults.clear(); }

    // Every answer takes this long (a distant site); 0 answers at once.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }
    // Answers to paths that begin with `pathPrefix` take this long instead.
    void setAnswerDelay(const QString& pathPrefix, std::chrono::milliseconds delay);
    // Ends every login: the session cookie handed out so far is refused from now on, and a new
    // login (the form, or sessionCookie() again) is needed.
    void expireLogins() { ++m_loginGeneration; }
    // The most requests that were being answered at one time.
    int mostAnswersAtOnce() const { return m_load->most; }

    // Keeps what accepted comments change (the resources rated, their comments, the time of the
    // last one, for the minute between two) in the file at `path` from now on: applies what
    // the file holds, and writes it again after every accepted comment. A file that cannot be
    // read as such a state is left to be written over and the stand-in goes on as it is; the
    // reason is returned.
    std::optional<QString> keepStateIn(const QString& path);

    const QList<ReceivedRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    const SandboxData& data() const { return m_data; }

private:
    SandboxResponse handle(const ReceivedRequest& request);
    SandboxResponse route(const ReceivedRequest& request);
    SandboxResponse loginSubmit(const ReceivedRequest& request);
    SandboxResponse commentData(const ReceivedRequest& request, const QString& resourceId) const;
    SandboxResponse postComment(const ReceivedRequest& request);
    bool loggedIn(const ReceivedRequest& request) const;
    SandboxResponse redirect(const QString& location) const;
    SandboxResponse redirectToLogin() const;
    QString sessionToken() const;
    Fault faultFor(const QByteArray& path) const;
    // Whether the minute since the last accepted comment is still running.
    bool withinCommentInterval() const;
    void keepAcceptedComment(const QString& resourceId, const SandboxComment& comment);
    // Downloads whose waiting time is over read as pending; the others show the minutes left.
    void updateTooEarly();

    SandboxData m_data;
    QTcpServer m_server;
    QList<QPair<QString, Fault>> m_faults;
    QList<ReceivedRequest> m_requests;
    std::chrono::milliseconds m_commentInterval = DefaultCommentInterval;
    QElapsedTimer m_lastAccepted; // invalid until the first accepted comment
    // How long before m_lastAccepted started the last comment was accepted (one kept from an
    // earlier run).
    std::chrono::milliseconds m_acceptedBefore{0};
    QString m_statePath; // empty: nothing kept
    SandboxState m_state;
    QElapsedTimer m_started; // for the downloads that become ratable
    std::chrono::milliseconds m_answerDelay{0};
    QList<QPair<QString, std::chrono::milliseconds>> m_pathDelays;
    int m_loginGeneration = 0;
    // Shared with the connections, which may outlive the server's members at teardown.
    struct Load {
        int inProgress = 0;
        int most = 0;
    };
    std::shared_ptr<Load> m_load = std::make_shared<Load>();
};

} // namespace quillora::sandbox
