#pragma once

#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

// Poses the skeleton as the animation stands at `time` (seconds; wrapped when looping, held
// at the end otherwise). Bone and colour values move `alpha` of the way from where they are
// to the keyed values; attachments and draw order are taken as keyed. Nothing changes
// before a timeline's first key.
void applyAnimation(const Animation& animation, Skeleton& skeleton, double time, bool loop,
                    double alpha);

}  // namespace platform
