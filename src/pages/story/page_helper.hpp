#pragma once

#include "pages/story/page_template.hpp"

namespace book {

// The page skeleton with a way to the maker's information: 200 ms after the page is shown
// it opens the parental gate, which leads there once passed, as every road out of the book
// does.
class PageHelper : public PageTemplate {
 public:
  using PageTemplate::PageTemplate;

  void setup() override;
};

}  // namespace book
