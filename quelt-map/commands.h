#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "persistence/tiled/map_check.h"

namespace quelt::cli {

// Each command returns the program's exit status.
int RunCheck(const Invocation& invocation);
int RunRender(const Invocation& invocation);
int RunExport(const Invocation& invocation);
int RunImport(const Invocation& invocation);
int RunRecover(const Invocation& invocation);

// Prints the first few problem cells of `file`, then how many more there are.
void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems);

}  // namespace quelt::cli
