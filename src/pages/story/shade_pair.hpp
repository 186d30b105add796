#pragma once

#include <string>

#include "framework/stage_record.hpp"

namespace book {

// The two halves of a soft shade across the 2048-unit canvas: "shared/grad1" tinted, the
// right half mirrored beside the left. `left` gives the name, the layer with its keys, y,
// height and tint; the right half, named `rightName`, joins the same layer.
StageList shadePair(StageRecord left, const std::string& rightName);

}  // namespace book
