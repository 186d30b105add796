#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "pages/activities/activity_page.hpp"
#include "platform/widgets/scroll_view.hpp"

// The field guide: seven entries along a timeline that the reader drags over a landscape in
// layers; a tap on an entry's picture zooms it and opens its panel. Sections: the entry table;
// the page with its lists, setup, per-frame parallax, tap permission, zoom and return.
namespace book {

// One entry of the guide: its picture of folder "fguide/" at full size.
struct FguideEntry {
  std::string image;
  double w = 0, h = 0;
};
// Entries 1 to 7; their titles are lines 1 to 7 of the text key "fguide".
extern const std::array<FguideEntry, 7> kFguideEntries;

class PageFguide : public ActivityPage {
 public:
  explicit PageFguide(const EngineServices& services);

  void setup() override;

  // Global-event handlers.
  void initSlider(const platform::Event& event);
  void rtnOrig(const platform::Event& event);

  // The timeline's scroll view; null before the page is built.
  const std::shared_ptr<platform::ScrollView>& timeline() const { return timeline_; }
  // The distance between two entries on the timeline: screen width / 2 - 420.
  double step() const { return step_; }
  // The entry whose picture is zoomed or zooming; 0 when none is.
  int openEntry() const { return openEntry_; }

 protected:
  void build() override;
  void leave() override;

 private:
  // Where an object stands on the timeline: the pose its zoom leaves and its return restores.
  struct Pose {
    double x = 0, y = 0, xScale = 1, yScale = 1;
  };
  enum class Entry { None, Zooming, Open, Returning };

  StageList startupList() const;
  void buildTimeline();
  void placeEntry(int i);
  void layOutForeground();
  void parallax();
  void onScroll(const platform::ScrollEvent& event);
  void zoom(const platform::ObjectPtr& object, Pose& pose, double xScale, double yScale, double x,
            double y, std::function<void()> then);
  void putBack(const platform::ObjectPtr& object, const Pose& pose, std::function<void()> then);

  std::shared_ptr<platform::ScrollView> timeline_;
  double step_ = 0;
  bool mayTap_ = true;
  int openEntry_ = 0;
  Entry entry_ = Entry::None;
  std::optional<double> lastPointerX_;
  Pose framePose_, picturePose_;
};

}  // namespace book
