// The first-paint reference of the start-up benchmark: a bare Qt Widgets window with a Chinese
// label, started the same way as the window. Prints the wall-clock time (ms since the epoch) when
// it is shown, then quits after `QUILLORA_BARE_LINGER_MS`.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("正在检测是否已登录……"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(896, 630);
    label.show();
    QTimer::singleShot(0, [] {
        std::printf("shown %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    });
    QTimer::singleShot(qEnvironmentVariableIntValue("QUILLORA_BARE_LINGER_MS"), &app,
                       &QCoreApplication::quit);
    return QApplication::exec();
}
