#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>

#include "core/geometry.h"
#include "windows/picture_box.h"
#include "windows/scroll_bar.h"

namespace quelt {
namespace {

constexpr int ScrollBarThickness = 17;
const QColor LightGrey(192, 192, 192);

QColor WindowFaceColour() { return QApplication::palette().color(QPalette::Window); }

}  // namespace

MainWindow::MainWindow(Map& map, EditorState& state, EditHistory& history, MainWindowCommands& commands)
    : map_(map),
      state_(state),
      history_(history),
      commands_(commands),
      canvas_(CanvasWidth, CanvasHeight, WindowFaceColour()),
      tiles_(1, 1, Qt::black),
      view_(map_, state_, canvas_, tiles_),
      input_(map_, state_, history_, view_, canvas_, tiles_, *this),
      changeValue_([this] { ChangeValue_Timer(); }) {
    setObjectName("Start");
    setWindowTitle(Caption);
    // Sizable, with a minimize box but no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildCanvas();
    BuildMenus();
    BuildShortcuts();
    // The desktop's drag distance tells a click that slipped from a drag.
    QStyleHints* hints = QGuiApplication::styleHints();
    input_.SetDragDistance(hints->startDragDistance());
    connect(hints, &QStyleHints::startDragDistanceChanged, this,
            [this](int pixels) { input_.SetDragDistance(pixels); });
    resize(CanvasWidth, CanvasHeight + menuBar()->sizeHint().height());
    // A key's release goes wherever the keyboard is, a pop-up menu or a
    // prompt included: the canvas must see it to know the key is up.
    QApplication::instance()->installEventFilter(this);
    // The keyboard went to another program: a key held now may come up there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) input_.KeysLost();
    });
}

MainWindow::~MainWindow() {
    QApplication::instance()->removeEventFilter(this);
    canvas_.SetShowHandler(nullptr);
}

void MainWindow::BuildCanvas() {
    canvasWidget_ = new PictureBox(this);
    canvasWidget_->setObjectName("canvas");
    canvasWidget_->SetSurface(&canvas_);
    canvasWidget_->setMouseTracking(true);  // moves arrive with no button held
    canvasWidget_->resize(CanvasWidth, CanvasHeight);
    setCentralWidget(canvasWidget_);

    canvasWidget_->SetOverlay([this](QPainter& painter) { input_.DrawOverlay(painter); });
    canvasWidget_->OnMouseDown([this](int b, float x, float y) { Canvas_MouseDown(b, x, y, canvasWidget_->Keys()); });
    canvasWidget_->OnMouseMove([this](int b, float x, float y) { Canvas_MouseMove(b, x, y, canvasWidget_->Keys()); });
    canvasWidget_->OnMouseUp([this](int b, float x, float y) { Canvas_MouseUp(b, x, y, canvasWidget_->Keys()); });
    canvasWidget_->OnToolTip(
        [this](QPoint at) { return QString::fromStdString(input_.UnmatchedReasonAt(float(at.x()), float(at.y()))); });
    vScroll_ = new ScrollBar(Qt::Vertical, canvasWidget_);
    vScroll_->setObjectName("VScroll1");
    hScroll_ = new ScrollBar(Qt::Horizontal, canvasWidget_);
    hScroll_->setObjectName("HScroll1");
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        bar->setRange(0, 1);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int value) { HScroll1_Change(value); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int value) { VScroll1_Change(value); });

    picture1_ = new QWidget(canvasWidget_);
    picture1_->setObjectName("Picture1");
    picture1_->setAutoFillBackground(true);
    QPalette grey = picture1_->palette();
    grey.setColor(QPalette::Window, LightGrey);
    picture1_->setPalette(grey);
    picture1_->setFocusPolicy(Qt::TabFocus);
    // The corner is a control of its own: a press or drag that starts on it
    // must not reach the canvas beneath and paint or open the Map menu.
    picture1_->setAttribute(Qt::WA_NoMousePropagation);
    picture1_->raise();
    PlaceScrollBars(view_.Sight());
    canvasWidget_->OnResize([this](QSize size) { CanvasResized(size); });

    setTabOrder(hScroll_, vScroll_);
    setTabOrder(vScroll_, picture1_);
}

// At the designed size, and in a window made smaller, the scroll bars and
// the corner keep their designed places; an enlarged window moves them to
// the edges of the larger part in sight.
void MainWindow::PlaceScrollBars(const ViewSight& sight) {
    vScroll_->setGeometry(sight.Width(), 0, ScrollBarThickness, sight.Height() + 1);
    hScroll_->setGeometry(0, sight.Height(), sight.Width() + 1, ScrollBarThickness);
    picture1_->setGeometry(sight.Width(), sight.Height(), ScrollBarThickness, ScrollBarThickness);
}

void MainWindow::CanvasResized(QSize size) {
    const ViewSight before = view_.Sight();
    view_.FitCanvasTo(size);
    const ViewSight sight = view_.Sight();
    PlaceScrollBars(sight);
    if (sight == before) return;
    // The cells newly in sight are drawn at once, and the view keeps its
    // first cell as far as the new ranges allow.
    const ViewScale scale = view_.Scale();
    MoveView(ViewPlace{scale, std::clamp(hScroll_->value(), 0, sight.ScrollMaxColumn(scale, map_.Columns())),
                       std::clamp(vScroll_->value(), 0, sight.ScrollMaxRow(scale, map_.Rows()))});
}

void MainWindow::BuildMenus() {
    const auto add = [this](QMenu* menu, const char* name, const char* caption, const char* shortcut, auto run) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        // Ctrl+X and Ctrl+C are Exit and Cascade here, not cut and copy.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        return action;
    };

    QMenu* mfile = menuBar()->addMenu("&File");
    mfile->setObjectName("mfile");
    // The file commands' prompts and message boxes take the mouse.
    add(mfile, "save", "&Save", "Ctrl+S", [this] {
        EndGestures();
        commands_.SaveMap();
    });
    add(mfile, "load", "&Load", "Ctrl+L", [this] {
        EndGestures();
        commands_.LoadMap();
    });
    add(mfile, "export", "&Export to BMP", "Ctrl+E", [this] {
        EndGestures();
        commands_.ExportView();
    });
    mfile->addSeparator()->setObjectName("mline1");
    add(mfile, "mexit", "E&xit", "Ctrl+X", [this] { commands_.QuitProgram(); });

    mmap_ = menuBar()->addMenu("&Map");
    mmap_->setObjectName("mmap");
    add(mmap_, "clear", "Clear Sc&reen", "Ctrl+R", [this] { clear_Click(); });
    add(mmap_, "fillscreen", "&Fill Screen w/Selected Tile", "Ctrl+F", [this] { fillscreen_Click(); });

    QMenu* mtools = menuBar()->addMenu("&Tools");
    mtools->setObjectName("mtools");
    QAction* normal = add(mtools, "normal", "&Normal Paint", "Ctrl+N", [this] { normal_Click(); });
    // The check mark is part of the layout and never changes.
    normal->setCheckable(true);
    normal->setChecked(true);
    connect(normal, &QAction::toggled, normal, [normal] { normal->setChecked(true); });

    QMenu* mwindows = menuBar()->addMenu("&Windows");
    mwindows->setObjectName("mwindows");
    add(mwindows, "mcascade", "&Cascade", "Ctrl+C", [this] { commands_.ArrangeWindows(); });
    // An open menu takes the mouse too: no release reaches the canvas.
    for (QMenu* menu : {mfile, mmap_, mtools, mwindows})
        connect(menu, &QMenu::aboutToShow, this, [this] { EndGestures(); });
}

// Undo and redo have no menu item. Like the menus' shortcuts they belong to
// this window only, so a modal prompt keeps Ctrl+Z for its own text field.
void MainWindow::BuildShortcuts() {
    const auto add = [this](const char* name, QList<QKeySequence> keys, auto run) {
        auto* shortcut = new QShortcut(this);
        shortcut->setObjectName(name);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    add("undo", {QKeySequence("Ctrl+Z")}, [this] { undo_Activated(); });
    add("redo", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}, [this] { redo_Activated(); });
    add("escape", {QKeySequence(Qt::Key_Escape)}, [this] { escape_Activated(); });
    // T: terrain painting on and off, from the tool window too, as the menus.
    add("terrain", {QKeySequence(Qt::Key_T)}, [this] { input_.ToggleTerrain(); });
    // Ctrl+T: the whole map's terrain mended, as one undo step.
    add("mend", {QKeySequence("Ctrl+T")}, [this] {
        if (input_.MendTerrain()) DrawMap();
    });
    // D: Random painting on and off; ] and [: the brush one cell larger and
    // smaller.
    add("random", {QKeySequence(Qt::Key_D)}, [this] { input_.ToggleRandom(); });
    add("brushLarger", {QKeySequence(Qt::Key_BracketRight)}, [this] { input_.SetBrushSize(input_.BrushSize() + 1); });
    add("brushSmaller", {QKeySequence(Qt::Key_BracketLeft)}, [this] { input_.SetBrushSize(input_.BrushSize() - 1); });
    // The digits 1 to 9: the stamp slots. The keypad's digits count too.
    for (int slot = 1; slot <= 9; ++slot) {
        const QString digit = QString::number(slot);
        const std::string name = "stampSlot" + digit.toStdString();
        add((name + "Take").c_str(), {QKeySequence(digit), QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + slot))},
            [this, slot] { commands_.StampSlot(slot, StampSlotAction::Take); });
        add((name + "Keep").c_str(), {QKeySequence("Ctrl+" + digit)},
            [this, slot] { commands_.StampSlot(slot, StampSlotAction::Keep); });
        add((name + "Add").c_str(), {QKeySequence("Ctrl+Shift+" + digit)},
            [this, slot] { commands_.StampSlot(slot, StampSlotAction::AddVariation); });
    }
}

// The Map menu acts on the whole map, not only on the cells in view.
void MainWindow::clear_Click() {
    input_.CancelGesture();
    history_.RecordCommand(map_, [this] { map_.Clear(); });
    DrawMap();
}

void MainWindow::fillscreen_Click() {
    input_.CancelGesture();
    history_.RecordCommand(map_, [this] { map_.Fill(state_.SelTileX, state_.SelTileY); });
    DrawMap();
}

// The view stays where it is; the minimap follows through DrawMap. A line or
// rectangle in progress is cancelled first; these keys leave the mouse with
// the canvas, so its release still comes.
void MainWindow::undo_Activated() {
    input_.CancelGesture();
    if (history_.Undo(map_)) DrawMap();
}

void MainWindow::redo_Activated() {
    input_.CancelGesture();
    if (history_.Redo(map_)) DrawMap();
}

void MainWindow::normal_Click() { input_.SetTool(Tool::NormalPaint); }

void MainWindow::LoadTileset(const QImage& tileset) { tiles_.Take(tileset); }

Surface MainWindow::CanvasAsShown() const { return view_.Shown(); }

void MainWindow::DrawMap() {
    view_.DrawMap(hScroll_->value(), vScroll_->value());
    input_.Redraw(hScroll_->value(), vScroll_->value());
}

void MainWindow::Canvas_MouseDown(int button, float x, float y, Qt::KeyboardModifiers keys) {
    input_.Press(button, x, y, keys);
}

void MainWindow::Canvas_MouseMove(int buttons, float x, float y, Qt::KeyboardModifiers keys) {
    input_.Move(buttons, x, y, keys);
}

void MainWindow::Canvas_MouseUp(int button, float x, float y, Qt::KeyboardModifiers keys) {
    input_.Release(button, x, y, keys);
}

void MainWindow::OpenMapMenu(float x, float y) {
    // Runs the chosen command before returning, as the menu bar would.
    mmap_->exec(canvasWidget_->mapToGlobal(QPointF(x, y)).toPoint());
}

void MainWindow::UpdateOverlay(const QRect& area) { canvasWidget_->update(area); }

// A zoom, a wheel turn or a pan: the scroll bars take the ranges of the new
// cell size and the new values without their change handlers, so that the
// view is drawn once, at its new place.
void MainWindow::MoveView(const ViewPlace& place) {
    view_.SetScale(place.scale);
    {
        const QSignalBlocker blockH(hScroll_);
        const QSignalBlocker blockV(vScroll_);
        const ViewSight sight = view_.Sight();
        SetScrollMaxima(sight.ScrollMaxColumn(place.scale, map_.Columns()),
                        sight.ScrollMaxRow(place.scale, map_.Rows()));
        hScroll_->setValue(place.firstColumn);
        vScroll_->setValue(place.firstRow);
    }
    state_.ScrollX = static_cast<int16_t>(hScroll_->value());
    state_.ScrollY = static_cast<int16_t>(vScroll_->value());
    DrawMap();
}

void MainWindow::SetPointerShape(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) canvasWidget_->unsetCursor();
    else canvasWidget_->setCursor(shape);
}

void MainWindow::HScroll1_Change(int value) {
    state_.ScrollX = static_cast<int16_t>(value);
    DrawMap();
}

void MainWindow::VScroll1_Change(int value) {
    state_.ScrollY = static_cast<int16_t>(value);
    DrawMap();
}

void MainWindow::ChangeValue_Timer() {
    const int h = hScroll_->value();
    const int v = vScroll_->value();
    if (v != state_.ScrollY || h != state_.ScrollX) {
        hScroll_->setValue(state_.ScrollX);
        vScroll_->setValue(state_.ScrollY);
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) EndGestures();
}

// The wheel and the keys that reach the window (those that no menu shortcut
// and no scroll bar with the focus took) go to the canvas's input first.
void MainWindow::wheelEvent(QWheelEvent* event) {
    const QPointF at = canvasWidget_->mapFrom(this, event->position());
    const QPoint angle = event->angleDelta();
    const bool overCanvas = canvasWidget_->rect().contains(at.toPoint());
    const float x = static_cast<float>(at.x());
    const float y = static_cast<float>(at.y());
    if (overCanvas && input_.Wheel(angle.x(), angle.y(), event->modifiers(), x, y)) {
        event->accept();
        return;
    }
    QMainWindow::wheelEvent(event);
}

// A held key's repeats are left out: Space stays held until its one release.
bool MainWindow::CanvasKey(QKeyEvent* event) {
    if (event->isAutoRepeat()) return false;
    if (event->type() == QEvent::KeyPress) return input_.KeyPress(event->key(), event->modifiers());
    if (event->type() == QEvent::KeyRelease) return input_.KeyRelease(event->key(), event->modifiers());
    return false;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (CanvasKey(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (CanvasKey(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

// Only looks: the release goes on to wherever it was going.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) input_.KeyRelease(key->key(), key->modifiers());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window, by the user or the window manager, ends the
    // program; QuitProgram's own close of this window lands here too.
    if (!commands_.IsQuitting()) commands_.QuitProgram();
    event->accept();
}

}  // namespace quelt
