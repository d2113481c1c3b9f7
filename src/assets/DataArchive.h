#pragma once

namespace kelvo {

// Makes the program's own folder the working directory, mounts "data.dat"
// from it at the archive root and routes every later load through it.
// A missing archive goes unnoticed here; the first load fails instead.
void mountDataArchive();

}  // namespace kelvo
