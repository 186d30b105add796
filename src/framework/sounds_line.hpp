#pragma once

#include <string>

#include "framework/audiolist.hpp"
#include "platform/audio/audio.hpp"

namespace book {

// The runner's "sounds" line: every active channel with the name of its sound, its volume
// and whether it is paused: "sounds 1:eng_9_1@1.00 3:crickets@0.12 paused".
std::string soundsLine(const Audiolist& audiolist, const platform::Audio& audio);

}  // namespace book
