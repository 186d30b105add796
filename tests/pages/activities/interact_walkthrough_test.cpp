// The bird page as a reader finds it: from the discover face, through the turn, the keyboard,
// the panel and a call, back by the ribbon to a completed task 1; and what may go wrong.
#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "interact_rig.hpp"
#include "pages/activities/discover_walk.hpp"
#include "platform/display/image.hpp"

namespace interact_test {
namespace {

struct NarrationCase {
  std::string name;
  bool narration = true;
};

class InteractWalkthrough : public InteractRig, public testing::TestWithParam<NarrationCase> {
 protected:
  // From the home page's panel to the discover face, past its instructions.
  void toDiscoverFace() {
    pages_test::walkToDiscoverFace(h, [this] {
      return pages_test::waitFor(
          h, [this] { return home() && home()->settled(); }, 8000);
    });
  }
  void openFromTheFace() {
    const std::size_t harps = plays("interact_harp").size();
    h.tap("btn_interact");
    ASSERT_TRUE(pages_test::waitFor(
        h, [&] { return page() && plays("interact_harp").size() > harps; }, 4000))
        << h.state();
    setupAt = plays("interact_harp").back().time;
  }
  // Everything the page counts, and a call.
  void doEverything() {
    endIntro();
    h.drag(1400, kDragY, 1000, kDragY, 300);
    openKeyboard();
    h.tapObject("more");
    h.wait(1000);
    h.tapObject("exitBtn");
    h.wait(600);
    h.tapObject("key3");
    h.wait(600);
  }
  void byTheRibbon() {
    h.tapObject("_bmBtn");
    ASSERT_TRUE(pages_test::waitFor(
        h, [this] { return home() && home()->settled(); }, 6000));
  }
};

TEST_P(InteractWalkthrough, FromTheDiscoverFaceToACompletedTask) {
  pages_test::switchNarration(h, GetParam().narration);
  toDiscoverFace();
  openFromTheFace();
  EXPECT_EQ(h.gal().pageCur, book::PageId(std::string("interact")));
  doEverything();
  EXPECT_GE(page()->currentFrame(), 3);
  EXPECT_EQ(plays("zeko_male2").size(), 1u);
  EXPECT_NE(h.state().find("tasks=3/3,"), std::string::npos) << h.state();

  const std::size_t chimes = plays("cover_chimes").size();
  byTheRibbon();
  EXPECT_FALSE(h.gal().cover);
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
  EXPECT_FALSE(h.gal().olVoice.value_or(true));
  const double faceAt = plays("cover_popUp").back().time;
  pages_test::waitUntil(h, faceAt, 600);
  EXPECT_TRUE(object("zeko_1")->isVisible);
  EXPECT_TRUE(h.gal().zekoTasks[0].done);
  ASSERT_EQ(plays("cover_chimes").size(), chimes + 1);
  EXPECT_NEAR(plays("cover_chimes").back().time - faceAt, 500, 20);
  EXPECT_EQ(plays("cover_zeko").size(), 1u);
  bool sparkles = false;
  for (const auto& view : h.platform.stage.scenes->children())
    for (const auto& o : static_cast<platform::Group*>(view.get())->children())
      if (auto* image = dynamic_cast<platform::Image*>(o.get()))
        sparkles = sparkles || image->path == "images/shared/star.png";
  EXPECT_TRUE(sparkles);

  // A second visit that does it all again counts nothing and celebrates nothing.
  openFromTheFace();
  doEverything();
  EXPECT_EQ(task1(), 3);
  byTheRibbon();
  h.wait(1000);
  EXPECT_EQ(plays("cover_chimes").size(), chimes + 1);
  EXPECT_TRUE(object("zeko_1")->isVisible);
}

const NarrationCase kNarration[] = {{.name = "NarrationOn", .narration = true},
                                    {.name = "NarrationOff", .narration = false}};
INSTANTIATE_TEST_SUITE_P(Narration, InteractWalkthrough, testing::ValuesIn(kNarration),
                         harness::rowName);

class InteractBadInput : public InteractRig, public testing::Test {
 protected:
  void SetUp() override {
    h.gal().discover = false;  // the discover face's instructions were seen
    open();
  }
  // The ribbon's event, and the turn to the home page.
  void quit() {
    h.platform.runtime.events.dispatch({"quit", nullptr, {}});
    ASSERT_TRUE(pages_test::waitFor(
        h, [this] { return home() != nullptr; }, 2000));
  }
  // Nothing of the bird page goes on on the home page.
  void expectNothingLeft() {
    const std::size_t appears = plays("btn_appear2").size();
    h.wait(3000);
    EXPECT_EQ(plays("btn_appear2").size(), appears);
    EXPECT_EQ(h.platform.touches.focus(), nullptr);
    EXPECT_FALSE(h.gal().olVoice.value_or(true));
    EXPECT_EQ(overlay(), "");
    for (const char* tag : {"tint", "boxIn", "zekoIn", "keyboard", "moreSlide", "textOut"})
      if (auto tween = h.gal().transition(tag)) {
        EXPECT_FALSE(tween->running()) << tag;
      }
    EXPECT_NE(home(), nullptr);
  }
};

// Left in the frame in which the intro would end: neither the intro's end nor its colour
// tween runs on the home page.
TEST_F(InteractBadInput, TheRibbonDuringTheIntro) {
  at(PageInteract::kIntroMs - 20);
  quit();
  expectNothingLeft();
  EXPECT_EQ(task1(), 0);
}

TEST_F(InteractBadInput, TheRibbonWhileAKeyHoldsTheFocus) {
  endIntro();
  openKeyboard();
  auto key = object("key4");
  h.platform.touches.touch(TouchPhase::Began, key->contentBounds().centerX(),
                           key->contentBounds().centerY());
  ASSERT_EQ(h.platform.touches.focus(), key);
  quit();
  expectNothingLeft();
}

TEST_F(InteractBadInput, TwoKeysInOneFrameLeaveNoFocusHeld) {
  endIntro();
  openKeyboard();
  for (auto phase : {TouchPhase::Began, TouchPhase::Ended})
    for (const auto& [name, id] : {std::pair{"key1", 0}, std::pair{"key2", 1}}) {
      auto box = object(name)->contentBounds();
      h.platform.touches.touch(phase, box.centerX(), box.centerY(), id);
    }
  h.wait(700);
  EXPECT_EQ(h.platform.touches.focus(0), nullptr);
  EXPECT_EQ(h.platform.touches.focus(1), nullptr);
  EXPECT_EQ(plays("zeko_female1").size(), 1u);
  EXPECT_EQ(plays("zeko_male1").size(), 1u);
  h.tapObject("key1");
  EXPECT_EQ(plays("zeko_female1").size(), 2u);
}

TEST_F(InteractBadInput, TabAndMoreInOneFrame) {
  endIntro();
  openKeyboard();
  for (auto phase : {TouchPhase::Began, TouchPhase::Ended})
    for (const auto& [name, id] : {std::pair{"tab", 0}, std::pair{"more", 1}}) {
      auto box = object(name)->contentBounds();
      h.platform.touches.touch(phase, box.centerX(), box.centerY(), id);
    }
  h.wait(1500);
  EXPECT_EQ(tag("tab"), "closed");
  EXPECT_DOUBLE_EQ(layer("keyboard")->y, page()->keyboardClosedY());
  // The second finger, let go over the switched-off more, ends on the drag surface behind it.
  EXPECT_TRUE(h.gal().taskFlags.count("part1_voice"));
  EXPECT_EQ(task1(), 3);
  EXPECT_EQ(overlay(), book::overlayPath("voice"));
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
}

TEST_F(InteractBadInput, TheBackKeyWithThePanelOpen) {
  endIntro();
  openKeyboard();
  h.tapObject("more");
  h.wait(1000);
  h.key("back");
  h.alert("YES");
  ASSERT_TRUE(pages_test::waitFor(
      h, [this] { return page() == nullptr; }, 3000));
  h.wait(1000);
  EXPECT_FALSE(h.gal().olVoice.value_or(true));
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
}

}  // namespace
}  // namespace interact_test
