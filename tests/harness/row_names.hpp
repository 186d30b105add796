#pragma once

#include <gtest/gtest.h>

#include <string>

namespace harness {

// Names the rows of a parameterized table after their `name` field, so that gtest and ctest
// print "Flags/TransitionTableTest.CaptureEventEffectAndDuration/Black". Characters that a test
// name cannot hold become '_'.
//   INSTANTIATE_TEST_SUITE_P(Flags, TransitionTableTest, testing::ValuesIn(kRows),
//   harness::rowName);
std::string testNameOf(std::string text);

struct RowName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return testNameOf(info.param.name);
  }
};
inline constexpr RowName rowName{};

}  // namespace harness
