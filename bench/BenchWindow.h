#pragma once
// The main window as the program opens it (its font and look), logged in to a site by its
// cookies, with its files in a temporary folder; and what a process has used so far. For the
// window benchmarks.

#include "core/MemberSession.h"
#include "gui/widgets/WindowLook.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/MainWindow.h"
#include "site/SiteSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QNetworkCookie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <memory>
#include <optional>

namespace quillora::bench {

// Processor time of the whole process so far (every thread), in milliseconds.
inline double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The process's resident memory now, in kilobytes (VmRSS); 0 where /proc has none.
inline qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// Runs the event loop for `ms` milliseconds.
inline void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The program's window font and look (main.cpp's), so that texts lay out as they do there.
inline void applyProgramLook() {
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate :
         {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
          QStringLiteral("WenQuanYi Micro Hei")}) {
        if (families.contains(candidate)) {
            QApplication::setFont(QFont(candidate, 9));
            break;
        }
    }
    widgets::applyWindowLook();
}

class BenchWindow {
public:
    BenchWindow(const site::SiteAddresses& addresses, const QList<QNetworkCookie>& cookies)
        : m_session(addresses) {
        m_settings = window::WindowSettings::forSite(addresses);
        m_settings.commentLibraryPath = m_storage.filePath(QStringLiteral("评论列表.ini"));
        m_settings.probeDelay = std::chrono::milliseconds(0);
        m_settings.lastCommentPath = m_storage.filePath(QStringLiteral("last-comment.txt"));
        m_settings.windowStatePath = m_storage.filePath(QStringLiteral("window.ini"));
        m_settings.keptBatchFolder = m_storage.filePath(QStringLiteral("kept"));
        m_session.cookieJar().insertCookies(cookies);
        m_profile =
            std::make_unique<window::LoginProfile>(QStringLiteral("bench"), m_session.cookieJar(),
                                                   m_storage.filePath(QStringLiteral("profile")));
        m_member = std::make_unique<core::MemberSession>(
            m_session, core::MemberSession::Options{.lastCommentPath = m_settings.lastCommentFile(),
                                                    .clock = nullptr,
                                                    .journalFolder = m_settings.keptAccountFolder(),
                                                    .profileName = m_settings.profileName});
        m_window = std::make_unique<window::MainWindow>(m_settings, *m_member, *m_profile);
        m_window->show();
    }

    ~BenchWindow() {
        m_window.reset();
        m_member.reset();
        m_profile.reset();
    }

    window::MainWindow& window() { return *m_window; }
    core::MemberSession& member() { return *m_member; }
    site::SiteSession& session() { return m_session; }

    template <typename T = QWidget> T* find(const char* name) const {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }

    // Runs the event loop until the login probe has answered; true when it found the member
    // logged in.
    bool waitForLogin() {
        if (m_member->account().state() != core::Account::State::LoggedIn) {
            QEventLoop loop;
            QObject::connect(&m_member->account(), &core::Account::probeFinished, &loop,
                             &QEventLoop::quit);
            QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return m_member->account().state() == core::Account::State::LoggedIn;
    }

    // Clicks 获取下载资源 and runs the event loop until the fetch has ended and the window has
    // shown its end.
    std::optional<core::FetchOutcome> fetch() {
        auto* button = find<QPushButton>("fetchHistoryButton");
        if (button == nullptr || !button->isEnabled()) {
            return std::nullopt;
        }
        std::optional<core::FetchOutcome> outcome;
        QElapsedTimer sinceLastPage;
        QEventLoop loop;
        QObject::connect(m_member.get(), &core::MemberSession::fetchPageStored, &loop,
                         [&] { sinceLastPage.start(); });
        QObject::connect(m_member.get(), &core::MemberSession::fetchFinished, &loop,
                         [&](const core::FetchOutcome& ended) {
                             outcome = ended;
                             // Once what the window put off to the event loop (the list's
                             // column widths, its drawing) is done too.
                             QTimer::singleShot(0, &loop, [&] {
                                 m_afterLastPageMs = sinceLastPage.elapsed();
                                 loop.quit();
                             });
                         });
        button->click();
        loop.exec();
        return outcome;
    }
    // From the last page stored to the end of the last fetch().
    qint64 afterLastPageMs() const { return m_afterLastPageMs; }

private:
    QTemporaryDir m_storage;
    window::WindowSettings m_settings;
    site::SiteSession m_session;
    std::unique_ptr<window::LoginProfile> m_profile;
    std::unique_ptr<core::MemberSession> m_member;
    std::unique_ptr<window::MainWindow> m_window;
    qint64 m_afterLastPageMs = 0;
};

} // namespace quillora::bench
