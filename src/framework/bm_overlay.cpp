/*
 * Hangs a bookmark ribbon, with a frame and a paper texture, on an overlay and turns a tap on it
 * into one "hideOverlay" event. Each create ends the previous build's guarded callbacks before it
 * refills the group table and starts the drop-in. The tap then works on the ribbon group and the
 * rest height that create left behind, so it needs a finished build.
 */
#include "framework/bm_overlay.hpp"

#include "framework/hud_stages.hpp"

namespace book {

BmOverlay::BmOverlay(platform::Runtime& runtime, const Device& device, Plist& plist,
                     Animpresets& animpresets, Audiolist& audiolist)
    : runtime_(runtime),
      device_(device),
      plist_(plist),
      animpresets_(animpresets),
      audiolist_(audiolist) {}

void BmOverlay::create(const OverlayRibbonRequest& request) {
  build_.end();
  group_.clear();
  closeSent_ = false;
  const double margin = device_.screenSmall ? 70 : 60;
  // Half of the ribbon's 186 units is 93, so its right side keeps the margin: at scale 1 on a big
  // screen 2048 wide the axis is 2048 - 153 = 1895.
  const double axis = device_.screenRight - (93 * device_.scale + margin);
  auto overlay = [](const std::string& base) { return base + "_1"; };

  StageList list = frameRecords(device_, "frame_1", "frame_1", "edge_1");
  StageList texture = textureRecords(device_, "texture_1", overlay);
  list.insert(list.end(), texture.begin(), texture.end());
  DispatchFn tap = build_.guard([this](const TapRecord&) { ribbonTap(); });
  StageList ribbonList = ribbonRecords("bm_1", overlay, tap);
  ribbonList.front().gX = axis;
  ribbonList.front().gY = device_.screenTop;
  ribbonList.front().gScale = device_.scale;
  list.insert(list.end(), ribbonList.begin(), ribbonList.end());
  plist_.createObj({.list = list, .group = group_, .pageGroup = request.pageGroup});

  auto& registry = plist_.registry();
  registry.at("bmclr_1")->fill = platform::Paint::solid({1, 1, 1, 0.2});
  group_.at("texture_1")->isVisible = request.texture.value_or(true);
  group_.at("frame_1")->isVisible = request.frame.value_or(true);
  auto ribbon = group_.at("bm_1");
  ribbon->isVisible = request.bm.value_or(true);

  // Read before the ribbon is lifted by 200 units, since the drop-in and the tap's bounce both end
  // at this height.
  restY_ = ribbon->y;
  ribbon->y = restY_ - 200;
  animpresets_.create(
      {.obj = ribbon, .tag = "bm_1In", .time = 1, .y = restY_, .ease = "outElastic"});
}

void BmOverlay::ribbonTap() {
  if (closeSent_) return;
  closeSent_ = true;
  audiolist_.play({.name = "btn_bm", .volume = 0.5});
  // The bounce takes the place of a drop-in still running and ends at rest.
  animpresets_.cancel({.tag = "bm_1In"});
  auto ribbon = group_.at("bm_1");
  ribbon->y = restY_ + 15;
  animpresets_.create({.obj = ribbon,
                       .tag = "bm_1Select",
                       .time = 0.5,
                       .y = restY_,
                       .ease = "outElastic",
                       .onComplete = build_.guard([this](const platform::ObjectPtr&) {
                         // Guarded, so a bounce left over from an earlier build cannot close the
                         // overlay of a later one.
                         runtime_.events.dispatch({.name = "hideOverlay"});
                       })});
}

}  // namespace book
