#pragma once

#include "platform/display/object.hpp"

namespace book {

// Scales the object down evenly, about its anchor, until it is at most `width` wide and
// `height` high; an object that fits keeps scale 1. A bound of 0 or less leaves that side free.
void fitBox(platform::DisplayObject& object, double width, double height = 0);

}  // namespace book
