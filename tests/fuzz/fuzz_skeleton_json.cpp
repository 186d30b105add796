// Skeleton files: read, then posed by every animation over a few updates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/log.hpp"
#include "platform/skeleton/animation_state.hpp"
#include "platform/skeleton/skeleton_json.hpp"

// Text that gives no skeleton ends the run early. Otherwise one pose is kept through all
// animations, so each starts from what the previous ones left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Log log;
  log.setSilenced(true);
  auto skeleton = platform::SkeletonJson(log).readText(
      std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!skeleton) return 0;
  platform::Skeleton posed(skeleton);
  auto mixes = std::make_shared<platform::AnimationStateData>(skeleton);
  platform::AnimationState state(mixes);
  int track = 0;
  for (const auto& animation : skeleton->animations) {
    // Tracks alternate 0, 1, 0, 1, so neighbouring animations play together and the third takes
    // over track 0 from the first.
    state.setAnimation(track++ % 2, animation.name, true);
    for (int frame = 0; frame < 3; ++frame) {
      state.update(1.0 / 60);
      state.apply(posed);
      posed.updateWorldTransform();
    }
  }
  return 0;
}
