#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

namespace quillora::batch {
class BatchRunControls;
}
namespace quillora::widgets {
class MessageBar;
class TrayIcon;
} // namespace quillora::widgets

namespace quillora::window {

struct WindowSettings;

// The program's icon in the notification area and its menu: the window shown again, the batch
// run's stop entry, the comment library, the links and the exit. The batch run draws its
// countdown and progress on the icon itself; how a run ended is said in the window.
class TrayController final : public QObject {
    Q_OBJECT
public:
    TrayController(QMainWindow& window, const WindowSettings& settings);

    widgets::TrayIcon& tray() { return *m_tray; }
    // "停止评价": the batch page switches it on while a run goes and stops the run with it.
    QAction& stopRatingEntry() { return *m_stopRating; }

    // The window back from the tray, in front.
    void showWindow();
    // Says in `messages` how each of `run`'s runs ended; a run that lost the login is handed on
    // as runLostLogin.
    void reportRunEnds(batch::BatchRunControls& run, widgets::MessageBar& messages);

Q_SIGNALS:
    void commentLibraryRequested();
    void exitRequested();
    // A batch run ended because the login expired; `before` says how far it came.
    void runLostLogin(const QString& before);

private:
    void buildMenu(const WindowSettings& settings);

    QMainWindow& m_window;
    widgets::TrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_stopRating = nullptr;
};

} // namespace quillora::window
