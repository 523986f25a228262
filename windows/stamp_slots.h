#pragma once

#include <string>

#include "core/editor_state.h"
#include "platform/dialogs.h"
#include "platform/locations.h"

namespace quelt {

class MainWindow;
enum class StampSlotAction;

// The digit keys' stamp slots, kept as Tiled maps in the stamps folder
// (persistence/tiled/stamp_slot.h): Ctrl+N keeps the held stamp in slot N,
// N takes slot N's stamp (read from its file at each press, so an edit made
// in Tiled counts at once), Ctrl+Shift+N adds the held stamp to slot N as
// one more variation. With no stamp held the selected tile is kept, as a
// stamp of one cell. An empty slot, or a file that cannot be used or
// written, is told in a message box that says what to do or what is wrong,
// and nothing changes.
class StampSlots {
public:
    StampSlots(Dialogs& dialogs, const Locations& locations, MainWindow& main, const EditorState& state)
        : dialogs_(dialogs), locations_(locations), main_(main), state_(state) {}

    void Run(int slot, StampSlotAction action);

    // The message box's title.
    static constexpr const char* Caption = "Quelt Map Editor 2.0";

private:
    void Keep(int slot, bool asVariation);
    void Take(int slot);
    std::string PathOf(int slot) const;

    Dialogs& dialogs_;
    const Locations& locations_;
    MainWindow& main_;
    const EditorState& state_;
};

}  // namespace quelt
