#include <QGuiApplication>

#include <gtest/gtest.h>

// Icons, pixmaps and text documents need a QGuiApplication; without a display the tests run on
// the offscreen platform.
int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
