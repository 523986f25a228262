#pragma once

namespace quelt {

// Opens /dev/null on whichever of the descriptors 0, 1 and 2 is closed, so
// that the first files the program opens do not take their numbers: output
// meant for a closed stdout would otherwise land in an input or an output
// file. Runs first thing in main, before anything opens a file.
void OpenClosedStandardStreams();

}  // namespace quelt
