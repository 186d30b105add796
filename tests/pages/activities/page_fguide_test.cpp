// The field guide: its timeline on two screen shapes, the clamp and the parallax, the tap
// permission, the zoom of an entry and its return, the entry panel, bad input and a walk from
// the discover face and back.
#include "pages/activities/page_fguide.hpp"

#include <gtest/gtest.h>

#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"
#include "harness/row_names.hpp"
#include "pages/activities/overlay_slide2.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/page_rig.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/system/scripted_system.hpp"

namespace {

using book::PageFguide;
using book::PageId;
using platform::TouchPhase;

constexpr double kBarLine = 830;  // a drag along the bar touches no frame

struct FguideScreen {
  std::string name;
  int pixelWidth, pixelHeight;
};

const FguideScreen kFguideScreens[] = {{"4 by 3", 1024, 768}, {"wide phone", 2436, 1125}};

// The book booted on a screen and turned onto the field guide, its timeline faded in.
class FguideTest : public testing::Test {
 public:
  std::unique_ptr<harness::BookHarness> h;

  void open(int pixelWidth = 1024, int pixelHeight = 768) {
    auto options = pages_test::optionsFor(pages_test::kBookAssets);
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    h = std::make_unique<harness::BookHarness>(options);
    h->start();
    ASSERT_TRUE(homeSettled());
    h->control().changePage(std::string("fguide"));
    ASSERT_TRUE(pages_test::waitFor(
        *h, [this] { return page() && object("pointer1"); }, 3000))
        << h->state();
    h->wait(1100);  // the timeline's fade-in
  }
  void TearDown() override {
    // The test ends on the home page, so that nothing of the guide outlives the book.
    if (!h || isHome()) return;
    h->gal().cover = false;
    h->control().changePage(std::string("cover"));
    h->wait(1500);
  }

  PageFguide* page() const {
    return dynamic_cast<PageFguide*>(h->book->pageMachine.currentModule());
  }
  book::PageCover* home() const {
    return dynamic_cast<book::PageCover*>(h->book->pageMachine.currentModule());
  }
  bool isHome() const { return h->gal().pageCur == PageId(std::string("cover")); }
  bool homeSettled() {
    return pages_test::waitFor(
        *h, [this] { return home() && home()->settled(); }, 10000);
  }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h->book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  double width() const { return h->book->device.screenWidth; }
  double height() const { return h->book->device.screenHeight; }
  double step() const { return width() / 2 - 420; }
  double contentX() const { return page()->timeline()->contentPosition().x; }
  std::string overlay() const { return h->platform.scenes->overlayName(); }
  int entriesCounted() const { return h->gal().zekoTasks[1].current; }

  // One phase of touch `id`, delivered in a frame of its own.
  void touch(TouchPhase phase, double x, double y, int id = 0) {
    h->platform.runtime.post(
        [this, phase, x, y, id] { h->platform.touches.touch(phase, x, y, id); });
    h->platform.runtime.frame();
  }
  // The centre of an object on screen.
  platform::Point centreOf(const std::string& name) const {
    auto box = object(name)->contentBounds();
    return {box.centerX(), box.centerY()};
  }
  // A drag along the bar, where no frame takes the touch.
  void dragTimeline(double dx, double ms = 300) {
    const double from = dx < 0 ? width() - 200 : 200;
    h->drag(from, kBarLine, from + dx, kBarLine, ms);
  }
  // Lets a glide come to rest.
  void settle() { h->wait(1500); }
  void tapEntry(int i) { h->tapObject("frame" + std::to_string(i)); }
  bool zoomed(int i) const { return object("img" + std::to_string(i))->xScale > 0.9; }
};

// ---- Set-up -------------------------------------------------------------------------------

TEST_F(FguideTest, SetupLoopsTheForestAndBuildsItsOwnRibbon) {
  open();
  bool forest = false;
  for (const auto& record : h->mixer())
    if (record.what == "play" && record.sound.find("fguide_forest") != std::string::npos) {
      forest = true;
      EXPECT_LT(record.value, 0) << "looped without end";
    }
  EXPECT_TRUE(forest);
  EXPECT_EQ(h->book->bm.ribbonEvent(), std::optional<std::string>("quit"));
  EXPECT_DOUBLE_EQ(h->book->bm.groups().at("_texture")->alpha, 0);
  EXPECT_DOUBLE_EQ(h->book->bm.groups().at("_frame")->alpha, 0);
  EXPECT_DOUBLE_EQ(object("cover")->alpha, 0);
  EXPECT_DOUBLE_EQ(h->find("gp.ui")->alpha, 1);
}

// ---- The timeline on two screen shapes ----------------------------------------------------

struct FguideScreenTest : FguideTest, testing::WithParamInterface<FguideScreen> {
  void SetUp() override { open(GetParam().pixelWidth, GetParam().pixelHeight); }
};

TEST_P(FguideScreenTest, EntriesAlternateAboveAndBelowTheBar) {
  ASSERT_DOUBLE_EQ(page()->step(), step());
  if (GetParam().pixelWidth == 1024) {
    EXPECT_DOUBLE_EQ(step(), 604);
  }
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const std::string n = std::to_string(i);
    const book::FguideEntry& entry = book::kFguideEntries[static_cast<std::size_t>(i - 1)];
    const double x = 420 + (i - 1) * step();
    const bool odd = i % 2 == 1;
    auto pointer = object("pointer" + n)->contentBounds();
    auto label = object("point_txt" + n)->contentBounds();
    auto frame = object("frame" + n)->contentBounds();
    auto picture = object("img" + n);
    EXPECT_NEAR(pointer.centerX(), x, 1e-6);
    EXPECT_NEAR(pointer.yMin, odd ? 501 : 901, 1e-6);
    EXPECT_NEAR(pointer.yMax, odd ? 739 : 1139, 1e-6);
    EXPECT_NEAR(label.xMax, x - 25, 1e-6);
    EXPECT_NEAR(odd ? label.yMin : label.yMax, odd ? 501 : 1139, 1e-6);
    EXPECT_NEAR(frame.xMin, x + 25, 1e-6);
    EXPECT_NEAR(odd ? frame.yMax : frame.yMin, odd ? 714 : 941.3, 1e-6);
    EXPECT_NEAR(frame.width(), entry.w / 2, 1e-6);
    EXPECT_DOUBLE_EQ(picture->xScale, 0.48);
    auto shown = picture->contentBounds();
    EXPECT_NEAR(shown.xMin - frame.xMin, 0.01 * entry.w, 1e-6);
    EXPECT_NEAR(shown.yMin - frame.yMin, 0.01 * entry.h, 1e-6);
    for (const char* part : {"point_txt", "frame", "img"})
      EXPECT_DOUBLE_EQ(object(part + n)->alpha, 1);
    EXPECT_EQ(object("frame" + n)->parent(), page()->timeline()->content().get());
  }
  auto bar = object("scollbarMid");
  EXPECT_NEAR(bar->contentBounds().width(), 840 + 7 * step(), 1e-6);
  EXPECT_NEAR(bar->contentBounds().xMin, 0, 1e-6);
}

// The content stops at 0 and at -6 steps, where entry 7 stands at x 420; at a bound the layers
// and the bar stand still, and inside they follow the first pointer at their shares.
TEST_P(FguideScreenTest, ClampHoldsTheContentAndTheLayersFollowInside) {
  auto layerX = [this](const char* key) { return h->find(std::string("gp.") + key)->x; };
  const double back0 = layerX("treeBack"), fore0 = layerX("treeFore"), stuff0 = layerX("foreStuff");

  dragTimeline(400);
  settle();
  EXPECT_DOUBLE_EQ(contentX(), 0);
  EXPECT_DOUBLE_EQ(layerX("treeBack"), back0);

  for (int i = 0; i < 6; ++i) dragTimeline(-1500, 200);
  settle();
  EXPECT_DOUBLE_EQ(contentX(), -6 * step());
  EXPECT_NEAR(centreOf("pointer7").x, 420, 1e-6);
  const double back = layerX("treeBack"), fore = layerX("treeFore"), stuff = layerX("foreStuff");
  const double bar = object("scollbarMid")->x;
  dragTimeline(-600);
  settle();
  EXPECT_DOUBLE_EQ(contentX(), -6 * step());
  EXPECT_DOUBLE_EQ(layerX("treeBack"), back);
  EXPECT_DOUBLE_EQ(layerX("foreStuff"), stuff);
  EXPECT_DOUBLE_EQ(object("scollbarMid")->x, bar);

  // Back inside: every layer has moved by its share of the pointer's way since the first
  // frame inside, the bar stands at a quarter of the pointer's x less 100.
  dragTimeline(700, 400);
  settle();
  const double p = centreOf("pointer1").x;
  ASSERT_GT(contentX(), -6 * step());
  ASSERT_LT(contentX(), 0);
  const double dBack = layerX("treeBack") - back0, dFore = layerX("treeFore") - fore0,
               dStuff = layerX("foreStuff") - stuff0;
  EXPECT_LT(dBack, 0);
  EXPECT_NEAR(dFore, 2 * dBack, 1e-6);
  EXPECT_NEAR(dStuff, 4 * dBack, 1e-6);
  EXPECT_NEAR(object("scollbarMid")->x, 0.25 * p - 100, 1e-6);
  EXPECT_DOUBLE_EQ(object("scollbarMid")->y, kBarLine);
  EXPECT_LT(fore, fore0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FguideScreenTest, testing::ValuesIn(kFguideScreens),
                         harness::rowName);

// ---- The tap permission -------------------------------------------------------------------

struct PermissionRow {
  std::string name;
  std::function<void(FguideTest&)> before;  // what the reader does before the tap, if any
  bool opens;
};

struct FguidePermissionTest : FguideTest, testing::WithParamInterface<PermissionRow> {
  void SetUp() override { open(); }
};

// A drag that the clamp holds at 0, so that the first entry stays where it was.
void dragRight(FguideTest& t, double ms) {
  t.h->drag(200, kBarLine, 400, kBarLine, ms);
}

const PermissionRow kPermissionRows[] = {
    {.name = "no drag", .before = {}, .opens = true},
    {.name = "300 ms after a drag",
     .before =
         [](FguideTest& t) {
           dragRight(t, 200);
           t.h->wait(300);
         },
     .opens = true},
    {.name = "200 ms after a drag",
     .before =
         [](FguideTest& t) {
           dragRight(t, 200);
           t.h->wait(200);
         },
     .opens = false},
    {.name = "a second drag 100 ms after the first, the tap 200 ms after it",
     .before =
         [](FguideTest& t) {
           dragRight(t, 200);
           t.h->wait(100);
           dragRight(t, 200);
           t.h->wait(200);
         },
     .opens = false},
};

TEST_P(FguidePermissionTest, TapOpensOnlyWellAfterADrag) {
  if (GetParam().before) GetParam().before(*this);
  tapEntry(1);
  h->wait(600);
  EXPECT_EQ(zoomed(1), GetParam().opens);
  EXPECT_EQ(entriesCounted(), GetParam().opens ? 1 : 0);
  EXPECT_EQ(page()->openEntry(), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, FguidePermissionTest, testing::ValuesIn(kPermissionRows),
                         harness::rowName);

TEST_F(FguideTest, TapWhileAFingerDragsOpensNothing) {
  open();
  touch(TouchPhase::Began, 200, kBarLine, 1);
  touch(TouchPhase::Moved, 260, kBarLine, 1);
  const auto frame = centreOf("frame1");
  touch(TouchPhase::Began, frame.x, frame.y, 2);
  touch(TouchPhase::Ended, frame.x, frame.y, 2);
  touch(TouchPhase::Ended, 260, kBarLine, 1);
  h->wait(600);
  EXPECT_FALSE(zoomed(1));
  EXPECT_EQ(entriesCounted(), 0);
}

// ---- Zoom and return ----------------------------------------------------------------------

struct ReturnRow {
  std::string name;
  std::function<void(FguideTest&)> back;  // the reader's way back from the open entry
};

struct FguideReturnTest : FguideTest, testing::WithParamInterface<ReturnRow> {
  void SetUp() override { open(); }
};

void sendRtnOrig(FguideTest& t) {
  t.h->platform.runtime.events.dispatch({.name = "rtnOrig"});
}

const ReturnRow kReturnRows[] = {
    {.name = "one rtnOrig", .back = [](FguideTest& t) { t.h->tapObject("navBack"); }},
    {.name = "two in a frame",
     .back =
         [](FguideTest& t) {
           sendRtnOrig(t);
           sendRtnOrig(t);
         }},
    {.name = "two 50 ms apart",
     .back =
         [](FguideTest& t) {
           t.h->tapObject("navBack");
           t.h->wait(50);
           sendRtnOrig(t);
         }},
};

// Entry 2 opens from a scrolled timeline: the frame fills the screen, the picture stands at
// full size with its top left corner at (200, 200), the panel beside it; afterwards both stand
// exactly where they stood, and the timeline where it was.
TEST_P(FguideReturnTest, EntryZoomsAndComesBackToItsPlace) {
  dragTimeline(-300, 400);
  settle();
  const double scrolled = contentX();
  ASSERT_LT(scrolled, -100);
  auto frame = object("frame2");
  auto picture = object("img2");
  const auto frameBefore = std::make_tuple(frame->x, frame->y, frame->xScale, frame->yScale);
  const auto pictureBefore =
      std::make_tuple(picture->x, picture->y, picture->xScale, picture->yScale);
  const book::FguideEntry& entry = book::kFguideEntries[1];

  tapEntry(2);
  EXPECT_FALSE(frame->hasTouchListener());
  EXPECT_FALSE(object("frame3")->hasTouchListener());
  EXPECT_TRUE(page()->timeline()->isLocked());
  EXPECT_TRUE(object("_bmBtn")->hasTouchListener());  // the ribbon stays live
  h->wait(600);
  EXPECT_NEAR(frame->xScale, width() / (entry.w / 2), 1e-9);
  EXPECT_NEAR(frame->yScale, height() / (entry.h / 2), 1e-9);
  EXPECT_NEAR(centreOf("frame2").x, width() / 2, 1e-6);
  EXPECT_NEAR(centreOf("frame2").y, height() / 2, 1e-6);
  EXPECT_DOUBLE_EQ(picture->xScale, 1);
  EXPECT_NEAR(picture->contentBounds().xMin, 200, 1e-6);
  EXPECT_NEAR(picture->contentBounds().yMin, 200, 1e-6);
  ASSERT_EQ(overlay(), book::overlayPath("slide2"));
  EXPECT_NEAR(object("titleBlock")->contentBounds().xMin, 1.5 * 200 + entry.w, 1e-6);
  EXPECT_NEAR(object("txtFrame")->contentBounds().yMin, 200, 1e-6);

  GetParam().back(*this);
  EXPECT_FALSE(frame->hasTouchListener());
  EXPECT_TRUE(page()->timeline()->isLocked());
  EXPECT_EQ(page()->openEntry(), 0);
  h->wait(600);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(std::make_tuple(frame->x, frame->y, frame->xScale, frame->yScale), frameBefore);
  EXPECT_EQ(std::make_tuple(picture->x, picture->y, picture->xScale, picture->yScale),
            pictureBefore);
  EXPECT_DOUBLE_EQ(picture->xScale, 0.48);
  EXPECT_DOUBLE_EQ(contentX(), scrolled);
  EXPECT_TRUE(frame->hasTouchListener());
  EXPECT_FALSE(page()->timeline()->isLocked());
  EXPECT_EQ(entriesCounted(), 1);

  // Opened again, it counts nothing more and comes back to the same place again.
  tapEntry(2);
  h->wait(600);
  h->tapObject("navBack");
  h->wait(600);
  EXPECT_EQ(std::make_tuple(picture->x, picture->y, picture->xScale, picture->yScale),
            pictureBefore);
  EXPECT_EQ(entriesCounted(), 1);
}

INSTANTIATE_TEST_SUITE_P(Returns, FguideReturnTest, testing::ValuesIn(kReturnRows),
                         harness::rowName);

// ---- The entry panel ----------------------------------------------------------------------

// With the guide's margins and the widest picture the panel starts at 1254 and is 694 wide;
// its text scrolls up and down inside the frame without bouncing, and only the back area over
// the ribbon closes it.
TEST_F(FguideTest, PanelStandsBesideThePictureAndOnlyItsBackAreaClosesIt) {
  open();
  const auto at = book::OverlaySlide2::geometry(
      h->book->device, {.index = 4, .margLeft = 200, .margTop = 200, .titleW = 954});
  EXPECT_DOUBLE_EQ(at.x0, 1254);
  EXPECT_DOUBLE_EQ(at.w, 694);
  EXPECT_DOUBLE_EQ(at.textX, 1279);
  EXPECT_DOUBLE_EQ(at.textY, 375);
  EXPECT_DOUBLE_EQ(at.textW, 644);
  EXPECT_DOUBLE_EQ(at.textH, 1036);

  dragTimeline(-800, 400);
  settle();
  tapEntry(4);
  h->wait(1800);  // the zoom, the frame and title, the text's fade
  ASSERT_EQ(overlay(), book::overlayPath("slide2"));
  auto* panel = dynamic_cast<book::OverlaySlide2*>(h->book->overlays.shown());
  ASSERT_TRUE(panel && panel->textView());
  const auto& view = panel->textView();
  EXPECT_NEAR(view->contentBounds().xMin, 1279, 1e-6);
  EXPECT_NEAR(view->contentBounds().yMin, 375, 1e-6);
  EXPECT_DOUBLE_EQ(object("textScroll")->alpha, 1);
  EXPECT_GT(object("textScroll")->contentBounds().height(), 1036);

  h->drag(1600, 900, 1600, 1300, 300);  // down at the top: no bounce
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
  h->drag(1600, 1300, 1600, 500, 300);
  h->wait(1000);
  EXPECT_LT(view->contentPosition().y, 0);
  EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);

  for (const char* part : {"titleBlock", "blockTxt", "txtFrame", "img4"}) h->tapObject(part);
  h->tap(100, 1400);
  h->wait(500);
  EXPECT_EQ(overlay(), book::overlayPath("slide2"));
  h->tapObject("navBack");
  h->wait(200);
  EXPECT_EQ(overlay(), "");
}

// ---- Bad input ----------------------------------------------------------------------------

// Double taps, two pictures at once, the ribbon or the back key with an entry on its way: never
// two panels, never a picture left zoomed, never a count twice. (The frames are made in setup,
// after the turn in, so a tap during the turn has nothing of the guide to reach.)
TEST_F(FguideTest, DoubleTapsAndTwoPicturesAtOnceOpenOneEntry) {
  open();
  const auto one = centreOf("frame1"), three = centreOf("frame3");
  h->platform.runtime.post([&] {
    h->platform.touches.touch(TouchPhase::Began, one.x, one.y, 1);
    h->platform.touches.touch(TouchPhase::Began, three.x, three.y, 2);
  });
  h->platform.runtime.frame();
  touch(TouchPhase::Ended, one.x, one.y, 1);
  touch(TouchPhase::Ended, three.x, three.y, 2);
  tapEntry(1);
  h->wait(600);
  EXPECT_TRUE(zoomed(1));
  EXPECT_FALSE(zoomed(3));
  EXPECT_EQ(entriesCounted(), 1);
  sendRtnOrig(*this);
  h->wait(600);
  EXPECT_FALSE(zoomed(1));
}

struct LeaveRow {
  std::string name;
  double after;                            // ms from the tap on the picture
  std::function<void(FguideTest&)> leave;  // how the reader leaves the guide
};

const LeaveRow kLeaveRows[] = {
    {.name = "ribbon during the zoom",
     .after = 200,
     .leave = [](FguideTest& t) { t.h->tapObject("_bmBtn"); }},
    {.name = "back key with the entry open",
     .after = 800,
     .leave =
         [](FguideTest& t) {
           t.h->key("back");
           t.h->alert("YES");
         }},
};

struct FguideLeaveTest : FguideTest, testing::WithParamInterface<LeaveRow> {
  void SetUp() override { open(); }
};

// Nothing of the guide (the zoom's end, the panel, "click", a late "rtnOrig") acts on the
// home page it leaves for.
TEST_P(FguideLeaveTest, NothingOfTheEntryActsOnTheHomePage) {
  tapEntry(1);
  h->wait(GetParam().after);
  GetParam().leave(*this);
  bool panelOnHome = false;
  ASSERT_TRUE(pages_test::waitFor(
      *h,
      [this, &panelOnHome] {
        panelOnHome = panelOnHome ||
                      (isHome() && !overlay().empty() && overlay() == book::overlayPath("slide2"));
        return home() && home()->settled();
      },
      8000))
      << h->state();
  sendRtnOrig(*this);
  h->platform.runtime.events.dispatch({.name = "initSlider", .target = nullptr});
  h->wait(1000);
  EXPECT_FALSE(panelOnHome);
  EXPECT_NE(overlay(), book::overlayPath("slide2"));
  EXPECT_EQ(entriesCounted(), 1);
  EXPECT_TRUE(isHome());
}

INSTANTIATE_TEST_SUITE_P(Leaving, FguideLeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

}  // namespace
