// The floor for the editor's start: a minimal Qt 6 Widgets main window with a
// menu bar and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Floor");
    window.menuBar()->addMenu("&File")->addAction("E&xit", &application, &QApplication::quit);
    window.resize(640, 547);
    window.show();
    return application.exec();
}
