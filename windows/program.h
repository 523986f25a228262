#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_grid.h"
#include "core/tileset.h"
#include "persistence/file_commands.h"
#include "persistence/recovery_snapshots.h"
#include "persistence/tiled/tileset_loading.h"
#include "platform/dialogs.h"
#include "platform/locations.h"
#include "windows/main_window.h"
#include "windows/stamp_slots.h"
#include "windows/tool_window.h"

namespace quelt {

// The program's main line: the start sequence, the arrangement of the two
// windows, and the end. Owns the map, the shared state and both windows.
class Program : public MainWindowCommands {
public:
    // `locations` says where the tileset and the user's files are (a folder:
    // all in it). `endProgram` is called once, with the exit status, when
    // the program must end: the event loop stops there.
    Program(Dialogs& dialogs, Locations locations, std::function<void(int)> endProgram);
    ~Program() override;

    // Runs the start sequence. False when it failed (the user was told and
    // endProgram was called with a non-zero status).
    bool Start();

    void ArrangeWindows() override;
    void QuitProgram() override;
    // SIGTERM, SIGHUP or SIGINT: the program ends as by File > Exit.
    void EndOnSignal(int signal);
    bool IsQuitting() const override { return quitting_; }
    void SaveMap() override { fileCommands_.SaveMap(); }
    // A load that changed the map is one step of the edit history.
    void LoadMap() override {
        history_.RecordCommand(map_, [this] { fileCommands_.LoadMap(); });
    }
    void ExportView() override { fileCommands_.ExportView(); }
    void PickTile(const MapCell& cell) override;
    void TerrainUnavailable(const std::string& reason) override;
    void StampSlot(int slot, StampSlotAction action) override;
    void SelectTile(CellPlace tile, QPoint inTile) override;

    Map& GetMap() { return map_; }
    EditorState& State() { return state_; }
    EditHistory& History() { return history_; }
    MainWindow& Main() { return *main_; }
    const Tileset& Tiles() const { return tiles_; }
    ToolWindow* Tools() { return tools_.get(); }
    std::string TilesetPath() const;
    // Where the tileset and the user's files are (the stamp slots among them: StampsFolder).
    const Locations& FileLocations() const { return locations_; }

    // The recovery snapshots, once the map exists (null until then): every
    // change of the map is told to them, and every way out runs SnapshotNow.
    recovery::RecoverySnapshots* Snapshots() { return snapshots_.get(); }
    void SnapshotNow();

private:
    bool InitMap();
    void ReportTerrain(const tiled::TerrainLoadReport& terrain);
    // Creates and loads the tool window the first time.
    bool CreateTools();
    // What follows every pick of a tile from the tileset (the palette or the
    // tile picker), picked at (inTileX, inTileY) inside it: painting uses
    // the tile, not a stamp, and the place chooses among its terrains.
    void TilePicked(int inTileX, int inTileY);
    void Fail(const std::string& path, const Status& status);

    Dialogs& dialogs_;
    Locations locations_;
    std::function<void(int)> endProgram_;
    Map map_;
    EditorState state_;
    EditHistory history_;
    QImage tileset_;  // the tileset as read at start, until both windows hold it
    // The tileset model: grid, probabilities and terrain sets, which the
    // canvas input reads in place. Declared before the windows, so it
    // outlives them.
    Tileset tiles_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ToolWindow> tools_;
    FileCommands fileCommands_;
    StampSlots stampSlots_;
    std::unique_ptr<recovery::RecoverySnapshots> snapshots_;
    bool quitting_ = false;
    bool failed_ = false;
};

}  // namespace quelt
