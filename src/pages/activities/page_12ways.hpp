#pragma once

#include <memory>

#include "pages/activities/activity_page.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace book {

// The twelve-ways page: art from "vantle/" on the left with a pulsing pair of birds that opens
// the slideshow of twelve slides (each slide shown counts once for task 4), and on the right a
// paper page whose scrolling text ends in a link bar to the parental gate.
class Page12ways : public ActivityPage {
 public:
  explicit Page12ways(const EngineServices& services);

  void setup() override;

  // The scroll view of the text and the link bar; none before part 1.
  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }

 protected:
  void build() override;

 private:
  void home();
  void begin();
  void parents();

  std::shared_ptr<platform::ScrollView> scrollView_;
};

}  // namespace book
