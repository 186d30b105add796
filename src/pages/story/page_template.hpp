#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The smallest story page, the one a new page is copied from: a white background and two
// text layers brought in by two parts. Its setup starts no part, so loaded as a page it
// shows its background and nothing more.
class PageTemplate : public StoryPage {
 public:
  explicit PageTemplate(const EngineServices& services, int number = 0)
      : StoryPage(services, number) {}

  void setup() override {}

 protected:
  void build() override;
};

}  // namespace book
