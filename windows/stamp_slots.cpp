/*
 * Carries out the stamp slot commands by moving a list of stamp variations between a slot's file
 * and the main window. Run checks the slot number, ends gestures and passes control to Take or
 * Keep. Take loads the list and hands it to the main window; Keep builds it from the held stamp or
 * the selected tile and saves it.
 */
#include "windows/stamp_slots.h"

#include <QDir>

#include "persistence/tiled/stamp_slot.h"
#include "platform/input_file.h"
#include "windows/main_window.h"

namespace quelt {

std::string StampSlots::PathOf(int slot) const { return tiled::StampSlotPath(StampsFolder(locations_), slot); }

void StampSlots::Run(int slot, StampSlotAction action) {
    if (slot < tiled::FirstStampSlot || slot > tiled::LastStampSlot) return;
    // A message box takes the mouse: the gesture in progress ends first.
    main_.EndGestures();
    if (action == StampSlotAction::Take) Take(slot);
    else Keep(slot, action == StampSlotAction::AddVariation);
}

void StampSlots::Keep(int slot, bool asVariation) {
    const std::string path = PathOf(slot);
    const std::string name = "Stamp slot " + std::to_string(slot);
    const int width = main_.Tiles().Width();
    const int height = main_.Tiles().Height();
    StampVariations variations;
    if (asVariation) {
        bool present = false;
        const Status read = tiled::LoadStampSlot(path, width, height, variations, present);
        // A file that exists but fails to load stops the addition here, so the save below cannot
        // replace it. With no file, the slot starts from an empty list.
        if (!read && present) {
            dialogs_.Message(name + " (" + path + ") cannot be used, so nothing was added: " + read.message() + ".",
                             Caption, MessageIcon::Critical);
            return;
        }
        if (!read) variations.clear();
    }
    const StampVariations& held = main_.HeldVariations();
    if (held.empty()) {
        // The selected tile, as a stamp of one cell.
        variations.push_back({Stamp::OfCells(1, 1, {{state_.SelTileX, state_.SelTileY, CellUsed}}), 1.0});
    } else {
        // Held variations follow the loaded ones: two in the file and one held are saved as three.
        // Without asVariation the list was empty, so the save holds only what is held now.
        variations.insert(variations.end(), held.begin(), held.end());
    }
    // The tileset's image as the slot's folder reaches it: "../Tiles.bmp"
    // beside the maps.
    const QString image = QDir(FileNameText(StampsFolder(locations_))).relativeFilePath(FileNameText(TilesetPath(locations_)));
    const Status saved =
        tiled::SaveStampSlot(path, variations, tiled::StampSlotTileset(width, height, FileNameBytes(image)));
    if (!saved)
        dialogs_.Message(name + " was not kept in " + path + ": " + saved.message() + ".", Caption,
                         MessageIcon::Critical);
}

void StampSlots::Take(int slot) {
    const std::string path = PathOf(slot);
    const std::string name = "Stamp slot " + std::to_string(slot);
    StampVariations variations;
    bool present = false;
    const Status read = tiled::LoadStampSlot(path, main_.Tiles().Width(), main_.Tiles().Height(), variations, present);
    // Checked before the read status, so that an absent file is reported as an empty slot and not
    // as an unusable one.
    if (!present) {
        const std::string key = std::to_string(slot);
        dialogs_.Message(name + " is empty. Hold a stamp (a middle-button drag on the map, or a drag across the "
                         "palette) and press Ctrl+" + key + " to keep it there; Ctrl+Shift+" + key +
                         " adds one more variation.",
                         Caption, MessageIcon::None);
        return;
    }
    if (!read) {
        dialogs_.Message(name + " (" + path + ") cannot be used: " + read.message() + ".", Caption,
                         MessageIcon::Critical);
        return;
    }
    main_.HoldVariations(std::move(variations));
}

}  // namespace quelt
