#pragma once

#include <string>

#include "framework/plist.hpp"

namespace book {

// The state of one createObj call.
struct Plist::Build {
  const CreateParams& params;
  platform::GroupPtr layer;  // the current layer; none until a record names one
  std::size_t index = 0;     // position of the record being built, from 1
  std::string suffix;        // the image-set suffix of this call
};

}  // namespace book
