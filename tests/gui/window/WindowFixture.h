#pragma once

#include "core/MemberSession.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/MainWindow.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"
#include "tests/support/FastClock.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A window against the site's stand-in, with a browser profile of its own in a temporary folder,
// a stand-in of the login program, and a member's session on a clock the test may speed up.
class WindowFixture : public ::testing::Test {
protected:
    void startSite(quillora::sandbox::SandboxData data = quillora::sandbox::SandboxData::demo()) {
        server = std::make_unique<quillora::sandbox::SandboxServer>(std::move(data));
        ASSERT_TRUE(server->listen());
        settings = quillora::window::WindowSettings::forSite(
            *quillora::site::SiteAddresses::forSite(server->baseUrl()));
        settings.commentLibraryPath = storage.filePath(QStringLiteral("评论列表.ini"));
        settings.probeDelay = std::chrono::milliseconds(300);
        settings.lastCommentPath = storage.filePath(QStringLiteral("last-comment.txt"));
        settings.windowStatePath = storage.filePath(QStringLiteral("window.ini"));
        settings.keptBatchFolder = storage.filePath(QStringLiteral("batches"));
        // A login program that waits, as the real one does, until it is closed.
        settings.loginProgram = fakeLoginProgram(QStringLiteral("exec cat >/dev/null"));
    }

    // A stand-in of the login program: a shell script that notes its arguments (a line "--"
    // before each start's) in loginArguments() and then runs `body`.
    QString fakeLoginProgram(const QString& body) {
        const QString path =
            storage.filePath(QStringLiteral("fake-login-%1.sh").arg(++m_fakePrograms));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n{ echo --; printf '%s\\n' \"$@\"; } >>'%1'\n%2\n")
                       .arg(storage.filePath(QStringLiteral("login-arguments.txt")), body)
                       .toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // The arguments of each start of a fake login program, in order.
    QList<QStringList> loginArguments() const {
        QFile file(storage.filePath(QStringLiteral("login-arguments.txt")));
        QList<QStringList> starts;
        if (!file.open(QIODevice::ReadOnly)) {
            return starts;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line == u"--") {
                starts.append(QStringList());
            } else if (!starts.isEmpty() && !line.isEmpty()) {
                starts.last().append(line);
            }
        }
        return starts;
    }

    void openWindow(bool loggedIn) {
        session = std::make_unique<quillora::site::SiteSession>(settings.addresses);
        profile = std::make_unique<quillora::window::LoginProfile>(
            QStringLiteral("test"), session->cookieJar(),
            storage.filePath(QStringLiteral("profile")));
        if (loggedIn) {
            session->cookieJar().insertCookie(server->sessionCookie());
        }
        member = std::make_unique<quillora::core::MemberSession>(
            *session,
            quillora::core::MemberSession::Options{.lastCommentPath = settings.lastCommentFile(),
                                                   .clock = &clock,
                                                   .journalFolder = settings.keptAccountFolder(),
                                                   .profileName = settings.profileName});
        window = std::make_unique<quillora::window::MainWindow>(settings, *member, *profile);
        window->show();
    }

    void TearDown() override {
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // How many requests for `path` the stand-in received.
    qsizetype requestsFor(const QByteArray& path) const {
        qsizetype n = 0;
        for (const auto& request : server->requests()) {
            n += request.path() == path ? 1 : 0;
        }
        return n;
    }

    // Runs `action` and closes the first modal message box it (or a timer) opens; returns the
    // box's text. A timer closes it, because the box runs its own event loop inside whatever
    // handler opened it.
    static QString closeNextMessageBox(const std::function<void()>& action = {},
                                       int timeoutMs = 10'000) {
        QString text;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
                closer.stop();
            }
        });
        closer.start();
        if (action) {
            action();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, timeoutMs));
        return text;
    }

    QTemporaryDir storage;
    int m_fakePrograms = 0;
    quillora::window::WindowSettings settings;
    std::unique_ptr<quillora::sandbox::SandboxServer> server;
    std::unique_ptr<quillora::site::SiteSession> session;
    std::unique_ptr<quillora::window::LoginProfile> profile;
    FastClock clock{1.0};
    std::unique_ptr<quillora::core::MemberSession> member;
    std::unique_ptr<quillora::window::MainWindow> window;
};
