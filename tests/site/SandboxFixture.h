#pragma once

#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"

#include <gtest/gtest.h>

#include <memory>

// Starts the site's stand-in in-process on a free port and a session pointed at it.
class SandboxFixture : public ::testing::Test {
protected:
    void startSandbox(quillora::sandbox::SandboxData data, bool loggedIn = true) {
        server = std::make_unique<quillora::sandbox::SandboxServer>(std::move(data));
        ASSERT_TRUE(server->listen());
        session = std::make_unique<quillora::site::SiteSession>(
            *quillora::site::SiteAddresses::forSite(server->baseUrl()));
        if (loggedIn) {
            session->cookieJar().insertCookie(server->sessionCookie());
        }
    }

    // The paths (with queries) the stand-in received, in order.
    QList<QByteArray> receivedTargets() const {
        QList<QByteArray> targets;
        for (const auto& request : server->requests()) {
            targets.append(request.target);
        }
        return targets;
    }

    std::unique_ptr<quillora::sandbox::SandboxServer> server;
    std::unique_ptr<quillora::site::SiteSession> session;
};
