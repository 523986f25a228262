// A GoogleTest main that first creates the Qt application the tests need.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says on every window that it cannot raise it or
// pass size hints on; that is no news to a test.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    if (standardHandler) standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen");
#ifdef QUELT_OFFSCREEN_SCREENS
    // The offscreen platform's own screen (800 x 600) is smaller than any
    // desktop the editor meets; the tests get a common desktop's instead, so
    // that the tool window has room beside the main window as it would there.
    if (platform == "offscreen") platform += ":configfile=" QUELT_OFFSCREEN_SCREENS;
#endif
    qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    standardHandler = qInstallMessageHandler(QuietOffscreenNotes);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
