#pragma once

#include "core/account/LoginProbe.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quillora::site {
class SiteSession;
}

namespace quillora::core {

// The member's account on the site and its login state. The login providers (the login
// program, a login taken from the member's browser, the probe at start) report to it; every
// exchange of the site session that finds the login gone expires it.
class Account final : public QObject {
    Q_OBJECT
public:
    // Unknown → (LoggingIn →) LoggedIn → Expired → LoggingIn → LoggedIn.
    enum class State { Unknown, LoggingIn, LoggedIn, Expired };
    Q_ENUM(State)

    explicit Account(site::SiteSession& site, QObject* parent = nullptr);

    State state() const { return m_state; }
    const QString& name() const { return m_name; }
    const QString& points() const { return m_points; }

    // Reads the personal page: a member logged in there is recognised, nobody means the member
    // logs in (LoggingIn); a failed read changes nothing. probeFinished() follows, once applied.
    void probe();
    bool probing() const { return m_probe != nullptr; }
    // Reads the personal page without acting on what it says (a login on trial is checked).
    // The job deletes itself once finished.
    LoginProbe* check(QObject* parent);

    // The site shows this member logged in. A recognition while logged in announces LoggedIn
    // again: the name or the points may be new.
    void recognise(const QString& name, const QString& points);
    // A read or a post found the login gone. Only a logged-in (or not yet probed) account
    // expires; a lost login during the probe is the probe's to judge.
    void expire();
    // The member goes back to the login page after an expiry.
    void beginLogin();
    // Forgets the member (切换账号): their name and points; the member logs in.
    void signOut();

Q_SIGNALS:
    void stateChanged(quillora::core::Account::State state);
    // Another member than before is recognised (`previous` empty: the first one); emitted before
    // the state, so that what belonged to the one before goes first.
    void memberChanged(const QString& previous, const QString& name);
    // signOut() forgot the member; emitted before the state.
    void signedOut();
    void probeFinished(const quillora::core::LoginProbeResult& result);

private:
    void setState(State state);
    void probeAnswered(const LoginProbeResult& result);

    site::SiteSession& m_site;
    State m_state = State::Unknown;
    QString m_name;
    QString m_points;
    QPointer<LoginProbe> m_probe;
};

} // namespace quillora::core
