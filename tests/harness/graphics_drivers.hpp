#pragma once

namespace harness {

// The graphics drivers a renderer loads keep allocations that the leak checker cannot
// trace once SDL unloads them again. Tests that render call this first: a hidden OpenGL
// window held for the rest of the test process keeps the drivers loaded, so leak reports
// speak of our own code only.
void keepGraphicsDriversLoaded();

}  // namespace harness
