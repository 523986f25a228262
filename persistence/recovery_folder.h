#pragma once

#include <string>
#include <vector>

#include "core/status.h"

namespace quelt::recovery {

// Where recovery snapshots go: the "recovery" folder in the files folder
// (platform/locations.h: the program's directory, or the user's own folder
// of an installed layout), so that the Load prompt opens a snapshot as
// "recovery/<name>", or a folder in the user's state directory when that
// cannot be written.
constexpr const char* FolderName = "recovery";

// `filesFolder`/recovery.
std::string PrimaryFolder(const std::string& filesFolder);

// $XDG_STATE_HOME/quelt-map-editor/recovery, with ~/.local/state for an
// unset, empty or relative XDG_STATE_HOME; empty when there is no home
// either. The arguments are the variables' values (null when unset).
std::string FallbackFolder(const char* xdgStateHome, const char* home);
// The same from the environment.
std::string FallbackFolder();

// Every folder that may hold snapshots: the primary, then the fallback
// unless it is the primary under another name (a link on the way to it).
std::vector<std::string> SnapshotFolders(const std::string& filesFolder);

// Whether `folder` is a real folder that snapshots may go into, made (with
// its parents when `makeParents`) if it does not exist. A symbolic link is
// refused even when it leads to a folder, as anything else that is not a
// folder is: snapshots and their rotation stay in the place the user was
// told of, never wherever a link points.
Status PrepareFolder(const std::string& folder, bool makeParents);

// Whether `folder` is a real folder (not a link to one).
bool IsRealFolder(const std::string& folder);

}  // namespace quelt::recovery
