// The fair floor for the editor's start: the editor's own two windows with
// the same standard widgets and nothing of its own. A tool window with the
// seven frames, the three labels and the palette's scroll bar, shown first;
// then the main window with the four menus and their items and the two
// scroll bars. No images, no tileset, no timers and no map.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>

#include <initializer_list>
#include <utility>

namespace {

QGroupBox* Frame(QWidget* parent, const char* caption, QRect geometry) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setGeometry(geometry);
    return frame;
}

void Label(QWidget* parent, QRect geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
}

void ScrollBar(QWidget* parent, Qt::Orientation orientation, QRect geometry, int maximum) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setPageStep(1);
}

// A menu of (caption, shortcut) items; an empty caption is a separator.
QMenu* Menu(QMainWindow& window, const char* title, std::initializer_list<std::pair<const char*, const char*>> items) {
    QMenu* menu = window.menuBar()->addMenu(title);
    for (const auto& [caption, shortcut] : items) {
        if (!*caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setShortcut(QKeySequence(shortcut));
    }
    return menu;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    QMainWindow main;
    main.setWindowTitle("Floor");
    main.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Menu(main, "&File",
         {{"&Save", "Ctrl+S"}, {"&Load", "Ctrl+L"}, {"&Export to BMP", "Ctrl+E"}, {"", ""}, {"E&xit", "Ctrl+X"}});
    Menu(main, "&Map", {{"Clear Sc&reen", "Ctrl+R"}, {"&Fill Screen w/Selected Tile", "Ctrl+F"}});
    QAction* normal = Menu(main, "&Tools", {{"&Normal Paint", "Ctrl+N"}})->actions().first();
    normal->setCheckable(true);
    normal->setChecked(true);
    Menu(main, "&Windows", {{"&Cascade", "Ctrl+C"}});
    auto* canvas = new QWidget(&main);
    canvas->resize(640, 528);
    main.setCentralWidget(canvas);
    ScrollBar(canvas, Qt::Vertical, {624, 0, 17, 513}, 48);
    ScrollBar(canvas, Qt::Horizontal, {0, 512, 625, 17}, 69);
    main.resize(640, 528 + main.menuBar()->sizeHint().height());

    QWidget tools(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    tools.setWindowTitle("Floor tools");
    tools.setFixedSize(151, 552);
    QGroupBox* frame1 = Frame(&tools, "Choose Tile", {0, 0, 145, 129});
    ScrollBar(frame1, Qt::Horizontal, {0, 112, 145, 17}, 6);
    Frame(&tools, "Selected Tile", {32, 130, 81, 57});
    Label(Frame(&tools, "Selected Tool", {8, 192, 137, 41}), {8, 16, 121, 17}, Qt::AlignHCenter);
    QGroupBox* frame3 = Frame(&tools, "Tile Cordinates", {8, 240, 129, 65});
    Label(Frame(frame3, "Tile X", {8, 16, 49, 41}), {8, 16, 33, 17}, Qt::AlignLeft);
    Label(Frame(&tools, "Tile Y", {80, 256, 49, 41}), {8, 16, 33, 17}, Qt::AlignLeft);
    Frame(&tools, "MiniMap", {10, 312, 126, 89});

    // As the editor arranges them: the tool window first, beside the main
    // window, then the main window in the corner.
    main.move(0, 0);
    tools.show();
    tools.move(main.frameGeometry().width(), 0);
    main.show();
    return application.exec();
}
