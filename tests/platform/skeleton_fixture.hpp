#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime/log.hpp"
#include "platform/skeleton/skeleton_data.hpp"
#include "platform/skeleton/skeleton_json.hpp"

namespace platform::testing {

inline const std::string kSkeletonFixtures = BOOK_FIXTURES "/skeleton";

// The fixture skeleton "walker": bones root > body > arm, slots body, arm and hat, and the
// animations walk (1 s, event "step" at 0.5), stop (0.5 s), hold1 (2 s), fly3 (3 s, event
// "shout" at 1.5), curves and dress.
inline std::shared_ptr<SkeletonData> readWalker(Log& log) {
  return SkeletonJson(log).readFile(kSkeletonFixtures + "/spineData/walker.json", "walker.json");
}

}  // namespace platform::testing
