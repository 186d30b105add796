/*
 * Stages both text layers at build and leaves bringing them in to the two parts.
 */
#include "pages/story/page_template.hpp"

namespace book {

void PageTemplate::build() {
  stages["setup"] = {
      screenRect("bg", {1, 1, 1}),
      textLayer(1, "pg12_1"),
      textLayer(2, "pg12_2"),
  };
  buildStage("setup");

  part.push_back([this] { textIn({.part = 1}); });
  part.push_back([this] {
    // Layers start at alpha 0.01, so part 2 does nothing until text 1 is more than half visible.
    auto first = layer("text1");
    if (first && first->alpha > 0.5) textSwap({.from = 1, .to = 2});
  });
}

}  // namespace book
