#pragma once

#include "tests/support/SoundComments.h"

#include "comments/RandomSource.h"
#include "core/MemberSession.h"
#include "gui/batch/BatchContext.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchPage.h"
#include "gui/widgets/TrayIcon.h"
#include "sandbox/SandboxServer.h"
#include "site/DownloadEntry.h"
#include "site/SiteSession.h"
#include "tests/support/FastClock.h"
#include "tests/support/Printers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Stands in for the main window: holds the page and stops everything when it closes.
class BatchHost final : public QWidget {
public:
    explicit BatchHost(std::function<void()> stopEverything)
        : m_stopEverything(std::move(stopEverything)) {
        new QVBoxLayout(this);
        resize(731, 490);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        m_stopEverything();
        event->accept();
    }

private:
    std::function<void()> m_stopEverything;
};

// Answers every modal message box that opens while it lives, and keeps their texts.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : m_answer(answer) {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { respond(); });
        m_poll.start();
    }

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    // Answers a question with buttons of its own by the button whose caption starts so.
    void setChoice(const QString& caption) { m_choices = {caption}; }
    // Another caption to look for, when the question has no button of the ones before.
    void addChoice(const QString& caption) { m_choices.append(caption); }
    const QStringList& texts() const { return m_texts; }
    // Answers a box opened without waiting (it is shown before its opener returns) at once.
    const QStringList& textsNow() {
        respond();
        return m_texts;
    }

private:
    void respond() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        m_texts.append(box->text());
        for (const QString& caption : m_choices) {
            for (QAbstractButton* choice : box->buttons()) {
                if (choice->text().startsWith(caption)) {
                    choice->click();
                    return;
                }
            }
        }
        QAbstractButton* button = box->button(m_answer);
        if (button == nullptr) {
            button = box->button(QMessageBox::Ok);
        }
        if (button == nullptr) {
            button = box->buttons().first(); // a question with answers of its own
        }
        button->click();
    }

    QMessageBox::StandardButton m_answer;
    QStringList m_choices;
    QTimer m_poll;
    QStringList m_texts;
};

// A batch page in a window of its own, against the site's stand-in, logged in, its session's
// clock two thousand times faster than real time and its draws from a seeded source.
class BatchFixture : public ::testing::Test {
protected:
    static constexpr double Speed = 2000;

    static quillora::sandbox::SandboxResource resource(int i, int score = 3,
                                                       QStringList comments = {}) {
        quillora::sandbox::SandboxResource r;
        r.id = QString::number(5001 + i);
        r.owner = QStringLiteral("owner%1").arg(i);
        r.title = QStringLiteral("资源 %1").arg(i + 1);
        r.type = QStringLiteral("zip文件");
        r.points = QStringLiteral("2");
        r.time = QStringLiteral("2019-05-01 10:00:00");
        r.count = QStringLiteral("1");
        r.score = score;
        for (const QString& content : comments) {
            r.comments.append(
                {QStringLiteral("2019-05-02 10:00"), QStringLiteral("other"), content});
        }
        return r;
    }

    static quillora::sandbox::SandboxData siteOf(int resources) {
        quillora::sandbox::SandboxData data;
        data.member = {QStringLiteral("tester"), QStringLiteral("10")};
        for (int i = 0; i < resources; ++i) {
            data.resources.append(resource(i));
        }
        return data;
    }

    void open(quillora::sandbox::SandboxData data) {
        // A page of an earlier open() goes before the session it shows.
        host.reset();
        page = nullptr;
        member.reset(); // its reads under way end while their session lives
        server = std::make_unique<quillora::sandbox::SandboxServer>(std::move(data));
        ASSERT_TRUE(server->listen());
        server->setCommentInterval(std::chrono::milliseconds(0));
        session = std::make_unique<quillora::site::SiteSession>(
            *quillora::site::SiteAddresses::forSite(server->baseUrl()));
        session->cookieJar().insertCookie(server->sessionCookie());
        member = std::make_unique<quillora::core::MemberSession>(
            *session,
            quillora::core::MemberSession::Options{
                .lastCommentPath = {}, .clock = &clock, .journalFolder = {}, .profileName = {}});
        member->account().recognise(server->data().member.name, server->data().member.points);
        libraryPath = storage.filePath(QStringLiteral("评论列表.ini"));

        host = std::make_unique<BatchHost>([this] { page->stopAll(); });
        page = new quillora::batch::BatchPage(
            {
                .member = *member,
                .tray = tray,
                .stopRatingEntry = stopEntry,
                .random = random,
                .blogAddress = QUrl(QStringLiteral("https://blog.example/")),
                .libraryPath = libraryPath,
                .setBatchButtonEnabled = [this](bool on) { batchButton.append(on); },
            },
            host.get());
        host->layout()->addWidget(page);
        host->show();
        // Links credited with a post that went in, in the order they went in.
        QObject::connect(&member->poster(), &quillora::core::Poster::answered, page,
                         [this](const quillora::site::CommentTarget& target,
                                quillora::site::PostOutcome outcome) {
                             if (outcome == quillora::site::PostOutcome::Posted) {
                                 posted.append(target.link);
                             }
                         });
    }

    // The batch list made of every resource of the stand-in, all shown and pending.
    int fillFromSite() {
        QList<quillora::site::DownloadEntry> shown;
        for (const auto& r : server->data().resources) {
            shown.append({r.title, r.type, r.time, r.count, r.points,
                          quillora::site::RatingStatus::Pending.toString(), r.link()});
        }
        return page->fillFromDownloadList(shown);
    }

protected:
    // Gives every row a comment and a rating.
    void completeRows() {
        for (int row = 0; row < batchList().count(); ++row) {
            batchList().setComment(row, quillora::testing::soundComment(row));
            batchList().setRating(row, 4);
        }
    }

    void writeLibrary(const QByteArray& content) {
        QFile file(libraryPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    quillora::core::BatchList& batchList() const { return page->batchList(); }
    // The table the page shows the list in.
    quillora::batch::BatchListModel& tableModel() const {
        return *qobject_cast<quillora::batch::BatchListModel*>(
            page->findChild<QTableView*>(QStringLiteral("batchList"))->model());
    }

    QList<quillora::core::BatchState> states() const {
        QList<quillora::core::BatchState> result;
        for (const auto& entry : batchList().entries()) {
            result.append(entry.state);
        }
        return result;
    }

    template <typename T = QWidget> T* find(const char* name) const {
        T* child = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    void click(const char* button) const { find<QPushButton>(button)->click(); }

    // How many requests whose path begins with `prefix` the stand-in received.
    qsizetype requestsFor(QByteArrayView prefix) const {
        qsizetype n = 0;
        for (const auto& request : server->requests()) {
            n += request.path().startsWith(prefix) ? 1 : 0;
        }
        return n;
    }

    static constexpr QByteArrayView PostPath = "/index.php/comment/post_comment";
    static constexpr QByteArrayView ThreadPath = "/index.php/comment/get_comment_data";

    QTemporaryDir storage;
    QString libraryPath;
    FastClock clock{Speed};
    quillora::widgets::TrayIcon tray;
    QAction stopEntry{QStringLiteral("停止评价")};
    quillora::comments::RandomSource random{42};
    std::unique_ptr<quillora::sandbox::SandboxServer> server;
    std::unique_ptr<quillora::site::SiteSession> session;
    std::unique_ptr<quillora::core::MemberSession> member;
    std::unique_ptr<BatchHost> host;
    quillora::batch::BatchPage* page = nullptr;
    QStringList posted;      // links of the posts that went in
    QList<bool> batchButton; // what the page did with "批量评论"
};
