#pragma once

#include "framework/device.hpp"
#include "framework/stage_record.hpp"

namespace book {

// The twelve-ways slideshow: groups "slide1" to "slide12", each built hidden (group alpha 0)
// with its background `bg` + N, the text `text` + N (part N of "12ways") on one half and a
// still picture of a story character, pieced from its skeleton's images, on the other.
StageList twelveWaysSlides(const Device& device);

}  // namespace book
