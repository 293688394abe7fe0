/*
 * Builds the tray icon with its menu and turns the entries into actions or signals. The controller
 * shows the window and opens the links itself, while the comment library and the exit are only
 * requested by signal, for the window to carry out. Run endings come in through reportRunEnds and
 * leave either as a notice in the message bar or, for a lost login, as runLostLogin.
 */
#include "gui/window/TrayController.h"

#include "core/batch/BatchRunner.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/TrayIcon.h"
#include "gui/window/WindowSettings.h"
#include "resources/WindowResources.h"

#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>

namespace quillora::window {

using resources::WindowResources;

namespace {

// Completed is the one good ending, and a stop is merely noted. Interrupted and LoginExpired leave
// the switch and become errors, as would a value not listed; reportRunEnds returns before asking
// about LoginExpired.
widgets::MessageBar::Kind endingKind(core::BatchRunEnding ending) {
    using Kind = widgets::MessageBar::Kind;
    switch (ending) {
    case core::BatchRunEnding::Completed:
        return Kind::Positive;
    case core::BatchRunEnding::Stopped:
        return Kind::Information;
    case core::BatchRunEnding::Cancelled:
    case core::BatchRunEnding::WaitedTooLong:
        return Kind::Warning;
    case core::BatchRunEnding::Interrupted:
    case core::BatchRunEnding::LoginExpired:
        break;
    }
    return Kind::Error;
}

} // namespace

TrayController::TrayController(QMainWindow& window, const WindowSettings& settings)
    : QObject(&window)
    , m_window(window) {
    // The icon has to exist before buildMenu, which ends by giving it the menu.
    m_tray = new widgets::TrayIcon(this);
    buildMenu(settings);
    connect(m_tray, &widgets::TrayIcon::doubleClicked, this, &TrayController::showWindow);
}

void TrayController::buildMenu(const WindowSettings& settings) {
    m_menu = new QMenu(&m_window);
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    // `handler` is generic because the entries pass three kinds of target: a method, a signal to
    // be emitted in turn, or a lambda.
    const auto add = [this](const char* name, const QString& caption,
                            WindowResources::MenuIcon icon, auto handler) {
        QAction* action = m_menu->addAction(WindowResources::menuIcon(icon), caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [this](const char* name) {
        m_menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    QAction* show = add("showWindowAction", QStringLiteral("显示窗口"),
                        WindowResources::ShowWindowIcon, &TrayController::showWindow);
    m_menu->setDefaultAction(show);
    // Not made with `add`, since it has no handler here: the batch page receives the entry through
    // stopRatingEntry and connects it. It starts disabled because no run goes yet.
    m_stopRating = m_menu->addAction(WindowResources::menuIcon(WindowResources::StopIcon),
                                     QStringLiteral("停止评价"));
    m_stopRating->setObjectName(QStringLiteral("stopRatingAction"));
    m_stopRating->setEnabled(false);
    add("commentLibraryAction", QStringLiteral("评论列表"), WindowResources::CommentListIcon,
        &TrayController::commentLibraryRequested);
    separator("linksSeparator");
    // The address is copied into the lambda, so the entry does not depend on the `settings`
    // reference after buildMenu returns.
    add("forum52pojieAction", QStringLiteral("吾爱破解"), WindowResources::ForumIcon,
        [address = settings.forum52pojie] { QDesktopServices::openUrl(address); });
    add("forumFishCAction", QStringLiteral("鱼C 论坛"), WindowResources::ForumIcon,
        [address = settings.forumFishC] { QDesktopServices::openUrl(address); });
    add("authorBlogAction", QStringLiteral("作者博客"), WindowResources::BlogIcon,
        [address = settings.blogAddress] { QDesktopServices::openUrl(address); });
    separator("exitSeparator");
    add("exitAction", QStringLiteral("退出工具"), WindowResources::ExitIcon,
        &TrayController::exitRequested);
    m_tray->setMenu(m_menu);
}

void TrayController::showWindow() {
    // showNormal also undoes the minimised state in which the window was hidden; raising and
    // activating then bring it to the front.
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void TrayController::reportRunEnds(batch::BatchRunControls& run, widgets::MessageBar& messages) {
    connect(&run, &batch::BatchRunControls::ended, &messages,
            [this, &run, &messages](core::BatchRunEnding ending, int, const QString&,
                                    const QString& error) {
                QString text = run.statusText();
                // Nothing is shown here for a lost login: the window puts its own notice after
                // this text, which is why the full stop is added, and `error` is left out.
                if (ending == core::BatchRunEnding::LoginExpired) {
                    Q_EMIT runLostLogin(text + QStringLiteral("。"));
                    return;
                }
                if (!error.isEmpty()) {
                    text += QStringLiteral("：") + error;
                }
                messages.showMessage(endingKind(ending), text);
            });
}

} // namespace quillora::window
