#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/overlay_scene.hpp"

namespace book {

// The slideshow: the slides of the caller's stage list ("slide1" to "slideN"), one at a time
// over a dimmed page. A horizontal swipe of 100 units or more moves to the next or the
// previous slide, wrapping at both ends; the close cross ("exit") flies the slide out and
// closes the show. The caller hears of every slide shown through `function1`. With
// `autoFormat` each picture is scaled to 1200 high and framed with its caption below.
class OverlaySlide : public OverlayScene {
 public:
  explicit OverlaySlide(const EngineServices& services);
  void create(const OverlayParams& params) override;
  void show() override;

  // N: the slides the caller's list made.
  int slideCount() const { return count_; }
  // The slide shown, from 1; 0 before the first.
  int current() const { return slide_ ? index_ : 0; }

 protected:
  void exit(std::function<void()> done) override;

 private:
  // An object of a slide and the kind its record named.
  struct Piece {
    std::string gen;
    platform::ObjectPtr object;
  };

  bool swipe(const platform::TouchEvent& touch);
  void formatAndShow(int index);
  // The slide's pictures scaled to 1200 high and every object moved to the screen centre.
  void fitPictures();
  // The frame laid out about the slide's picture and moved in behind it; the caption below.
  void frameSlide(const platform::GroupPtr& slide, const std::vector<Piece>& pieces);
  // Ends the first slide's drop-in where it would have ended.
  void settleDropIn();
  platform::GroupPtr slideGroup(int index) const;

  bool autoFormat_ = true;
  std::function<void(const std::string&)> function1_;
  int groupID_ = 1;

  std::map<std::string, std::vector<Piece>> pieces_;  // by slide key
  int count_ = 0;
  int index_ = 1, previous_ = 0;
  platform::GroupPtr slide_;  // the slide shown; none before the first
  platform::GroupPtr background_;
  platform::ObjectPtr frame_;
  platform::GroupPtr hints_;
  bool hintsFaded_ = false;
  platform::TimerHandle format_;
  // While the first slide drops in: the slide and the y it drops to.
  platform::GroupPtr dropping_;
  double dropPlace_ = 0;
};

}  // namespace book
