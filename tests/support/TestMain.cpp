// The main of every test program. The application object it runs the tests in is chosen where the
// program is added (quillora_add_test's APPLICATION): a QCoreApplication (sockets and timers), a
// QGuiApplication (icons, pixmaps and text documents), a QApplication (widgets), or a
// QApplication for the program's window and its login browser.
#if defined(QUILLORA_TEST_WINDOW)
#include "platform/ProcessOwner.h"
#endif

#if defined(QUILLORA_TEST_WINDOW) || defined(QUILLORA_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QUILLORA_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
#if defined(QUILLORA_TEST_WINDOW)
    // On the display scripts/test provides; without one the window runs offscreen. The browser
    // engine runs without its sandbox as root (CI) and without a GPU.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (quillora::platform::runsAsRoot()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("QuilloraTests"));
#elif defined(QUILLORA_TEST_WIDGETS) || defined(QUILLORA_TEST_GUI)
    // Offscreen unless the test is told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
