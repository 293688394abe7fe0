/*
 * Keeps who is logged in and moves the login state along from probe answers, lost-login signals
 * and the member's own steps. The name survives an expired login and goes only with a sign-out or
 * another member, which lets a renewed login be told from a first one. State changes go through
 * setState(), which is silent when the state stays the same.
 */
#include "core/account/Account.h"

#include "site/SiteSession.h"

#include <utility>

namespace quillora::core {

Account::Account(site::SiteSession& site, QObject* parent)
    : QObject(parent)
    , m_site(site) {
    connect(&m_site, &site::SiteSession::loginLost, this, &Account::expire);
}

void Account::setState(State state) {
    if (m_state != state) {
        m_state = state;
        Q_EMIT stateChanged(state);
    }
}

void Account::probe() {
    if (m_probe) {
        return;
    }
    m_probe = new LoginProbe(m_site, this);
    connect(m_probe, &LoginProbe::finished, this, &Account::probeAnswered);
    m_probe->start();
}

LoginProbe* Account::check(QObject* parent) {
    // The job is not kept in m_probe and its answer is not connected here, so it leaves the
    // account's state alone.
    auto* job = new LoginProbe(m_site, parent);
    job->start();
    return job;
}

void Account::probeAnswered(const LoginProbeResult& result) {
    m_probe = nullptr;
    // A failed answer says nothing of the login, so name and state stay as they are.
    if (!result.answer.failed()) {
        if (!result.loggedIn()) {
            setState(State::LoggingIn); // the login page opens
        } else if (result.member.account) {
            recognise(result.member.account->name, result.member.account->points);
        }
    }
    Q_EMIT probeFinished(result);
}

void Account::recognise(const QString& name, const QString& points) {
    const bool known = m_state == State::LoggedIn;
    m_points = points;
    // The member is announced before the state, so the session has already changed its history and
    // journal when stateChanged arrives.
    if (name != m_name) {
        const QString previous = std::exchange(m_name, name);
        Q_EMIT memberChanged(previous, name);
    }
    setState(State::LoggedIn);
    // setState() was silent in this case, yet the points may have changed.
    if (known) {
        Q_EMIT stateChanged(State::LoggedIn);
    }
}

void Account::expire() {
    if (m_probe) {
        return; // the probe's answer says whether anybody is logged in
    }
    if (m_state == State::LoggedIn || m_state == State::Unknown) {
        setState(State::Expired);
    }
}

void Account::beginLogin() {
    if (m_state == State::Expired) {
        setState(State::LoggingIn);
    }
}

void Account::signOut() {
    // The name goes before the state changes: LoggingIn with a name would read as a lost login in
    // Availability.
    m_name.clear();
    m_points.clear();
    Q_EMIT signedOut();
    setState(State::LoggingIn);
}

} // namespace quillora::core
