// The baseline of the start-up benchmark: a bare QWebEngineView program showing a small HTML
// text, started the same way as the window. Prints the wall-clock time (ms since the epoch)
// when its window is shown, then quits after `QUILLORA_BARE_LINGER_MS`.
#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(731, 490);
    view.setHtml(
        QStringLiteral("<h1 style=\"text-align:center;color:red\">正在检测是否已登录……</h1>"));
    view.show();
    QTimer::singleShot(0, [] {
        std::printf("shown %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    });
    QTimer::singleShot(qEnvironmentVariableIntValue("QUILLORA_BARE_LINGER_MS"), &app,
                       &QCoreApplication::quit);
    return QApplication::exec();
}
