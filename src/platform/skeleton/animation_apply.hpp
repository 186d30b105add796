#pragma once

#include <vector>

#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

// What a mix remembers between frames: for each rotate timeline of the animation mixing in,
// the turn it took last (degrees, signed), so that the blend keeps its direction for the
// whole mix even when the two poses pass half a turn apart.
struct MixTurns {
  std::vector<double> last;  // by bone timeline index; NaN where none was taken yet
};

// The time within the animation at `time` seconds since it started: wrapped when looping, so
// that every play-through runs over (0, duration] as the first one does, and held at the
// end otherwise.
double animationTime(const Animation& animation, double time, bool loop);

// Poses the skeleton as the animation stands at `time` (seconds since it started). Bone and
// colour values move `alpha` of the way from where they are to the keyed values; before a
// timeline's first key the keyed value is the setup pose. Attachments and draw order are
// taken as keyed. `turns`, when given, keeps each rotation's direction across the frames of
// a mix.
void applyAnimation(const Animation& animation, Skeleton& skeleton, double time, bool loop,
                    double alpha, MixTurns* turns = nullptr);

// Puts back the setup value of every bone property, slot colour, attachment and the draw
// order that the animation keys, so that posing starts from the same place every frame.
void resetKeyedToSetup(const Animation& animation, Skeleton& skeleton);

}  // namespace platform
