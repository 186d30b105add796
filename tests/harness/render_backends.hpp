#pragma once

#include <gtest/gtest.h>

namespace harness {

// The renderer's two backends as the rows of a table, so that a test drawn by both reads
// "Backends/PageCurlRenderTest.DrawsTheCurlAtOneFrame/opengl":
//   INSTANTIATE_TEST_SUITE_P(Backends, X, harness::renderBackends(), harness::rowName);
struct RenderBackend {
  const char* name;
  bool openGl;
};

inline auto renderBackends() {
  return testing::Values(RenderBackend{.name = "software", .openGl = false},
                         RenderBackend{.name = "opengl", .openGl = true});
}

}  // namespace harness
