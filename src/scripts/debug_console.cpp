#include "scripts/debug_console.hpp"

namespace book {

void DebugConsole::print() {
  log_.setSilenced(true);
}

}  // namespace book
