#pragma once

#include "site/AccountReader.h"
#include "site/SiteReply.h"

#include <QObject>
#include <QPointer>

namespace quillora::site {
class SiteSession;
}

namespace quillora::core {

// What the member's personal page said about the login.
struct LoginProbeResult {
    site::SiteAnswer answer;  // the exchange as it ended (its error, its status)
    bool loginPage = false;   // the page was sent on to the login page
    site::ProbeAnswer member; // read from the page; empty when the exchange failed

    bool loggedIn() const { return member.loggedIn; }
};

// The login probe: the one request of the member's personal page ("/my"), for the start-up
// check, a login taken from the member's browser, and the command line. finished() is emitted
// exactly once, also after cancel(), always from the event loop; the job then deletes itself.
class LoginProbe final : public QObject {
    Q_OBJECT
public:
    explicit LoginProbe(site::SiteSession& site, QObject* parent = nullptr);

    void start();
    // Ends the exchange; finished() follows with the cancelled answer.
    void cancel();

Q_SIGNALS:
    void finished(const quillora::core::LoginProbeResult& result);

private:
    void answered(const site::SiteAnswer& answer);

    site::SiteSession& m_site;
    QPointer<site::SiteReply> m_reply;
    bool m_started = false;
};

} // namespace quillora::core
