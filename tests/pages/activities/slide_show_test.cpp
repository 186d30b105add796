// The slideshow overlay over a quiet test page: swipes and their wrapping, the first slide's
// drop-in, the close cross, and the layout of autoFormat.
#include <gtest/gtest.h>

#include "book/test_pages.hpp"
#include "framework/bm_fixture.hpp"
#include "harness/row_names.hpp"
#include "pages/activities/overlay_slide.hpp"
#include "pages/page_rig.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {
namespace {

constexpr double kFrame = platform::Runtime::kFrameMs;
// A swipe starts here, on the dim background, clear of the cross and the hints' arrows.
constexpr double kSwipeX = 1024, kSwipeY = 900;

// Slides of one rect each: group "slide" + n holding the rect "slideRect" + n.
StageList slideRects(int count, const Device& device) {
  StageList list;
  for (int n = 1; n <= count; ++n) {
    list.push_back({.group = "slide" + std::to_string(n), .gAlpha = 0});
    list.push_back({.gen = "rect",
                    .name = "slideRect" + std::to_string(n),
                    .x = device.screenCenterX,
                    .y = device.screenCenterY,
                    .w = 800,
                    .h = 600});
  }
  return list;
}

platform::PlatformOptions slideOptions(int pixelWidth, int pixelHeight, const std::string& model) {
  auto options = testing_support::screenOptions(pixelWidth, pixelHeight, model.c_str());
  options.assets = pages_test::kBookAssets;  // the shipped text of "12ways"
  return options;
}

// The book of test pages with the book's own overlays; the slideshow is shown over page 1.
class SlideShowTest : public testing::Test {
 protected:
  explicit SlideShowTest(int pixelWidth = 1024, int pixelHeight = 768,
                         const std::string& model = "Desktop")
      : h(slideOptions(pixelWidth, pixelHeight, model)) {}

  void SetUp() override {
    h.book->pages.clear();
    testing_pages::addWholeBook(*h.book, journal);
    h.start();
    h.control().changePage(1);
    h.wait(1500);
  }

  const Device& device() const { return h.book->device; }
  // Shows the slideshow as the twelve-ways page does, `function1` recording into `shown`.
  void open(StageList slides, OverlayParams params = {}) {
    params.objList = std::move(slides);
    params.function1 = [this](const std::string& name) { shown.push_back(name); };
    h.book->overlays.show(overlayPath("slide"), overlayRequest("slide", std::move(params)));
  }
  OverlaySlide* slideshow() const { return dynamic_cast<OverlaySlide*>(h.book->overlays.shown()); }
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  // Waits for the first slide, at most 1500 ms after the show.
  void untilFirstSlide() {
    ASSERT_TRUE(pages_test::waitFor(
        h, [this] { return slideshow() && slideshow()->current() > 0; }, 1500));
  }
  // Waits for the first slide and its drop-in to end.
  void settle() {
    untilFirstSlide();
    h.wait(600);
  }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  // The slide's layer, "gp.slide" + n.
  platform::Group* slide(int n) const {
    return dynamic_cast<platform::Group*>(h.find("gp.slide" + std::to_string(n)).get());
  }
  // One finger through the points, `dx` from the swipe's start each, a frame apart.
  void stroke(const std::vector<double>& dxs) {
    auto touch = [this](platform::TouchPhase phase, double dx) {
      h.platform.runtime.post(
          [this, phase, dx] { h.platform.touches.touch(phase, kSwipeX + dx, kSwipeY); });
      h.platform.runtime.frame();
    };
    touch(platform::TouchPhase::Began, 0);
    for (double dx : dxs) touch(platform::TouchPhase::Moved, dx);
    touch(platform::TouchPhase::Ended, dxs.empty() ? 0 : dxs.back());
  }
  void swipe(double dx) { stroke({dx / 2, dx}); }
  int selects() const {
    int plays = 0;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find("/btn_select.") != std::string::npos) ++plays;
    return plays;
  }

  harness::BookHarness h;
  std::shared_ptr<testing_pages::Journal> journal = std::make_shared<testing_pages::Journal>();
  std::vector<std::string> shown;
};

struct SlideSwipeRow {
  std::string name;
  int slides = 12;
  int groupID = 1;
  std::vector<std::vector<double>> strokes;  // each a path of offsets from its start
  int current = 1;
  std::vector<std::string> shown;
};

const SlideSwipeRow kSwipeRows[] = {
    {.name = "a finger 99 left moves nothing",
     .strokes = {{-50, -99}},
     .current = 1,
     .shown = {"slide1"}},
    {.name = "a finger 100 left goes on",
     .strokes = {{-50, -100}},
     .current = 2,
     .shown = {"slide1", "slide2"}},
    {.name = "a finger 99 right moves nothing",
     .groupID = 5,
     .strokes = {{50, 99}},
     .current = 5,
     .shown = {"slide5"}},
    {.name = "a finger 100 right goes back",
     .groupID = 5,
     .strokes = {{50, 100}},
     .current = 4,
     .shown = {"slide5", "slide4"}},
    {.name = "a long drag back to its start moves nothing",
     .strokes = {{-200, -400, -200, 0}},
     .current = 1,
     .shown = {"slide1"}},
    {.name = "right from the first wraps to the last",
     .strokes = {{300}},
     .current = 12,
     .shown = {"slide1", "slide12"}},
    {.name = "left from the last wraps to the first",
     .groupID = 12,
     .strokes = {{-300}},
     .current = 1,
     .shown = {"slide12", "slide1"}},
    {.name = "a single slide shows itself again",
     .slides = 1,
     .strokes = {{-300}, {300}},
     .current = 1,
     .shown = {"slide1", "slide1", "slide1"}},
};

class SlideSwipeTest : public SlideShowTest, public testing::WithParamInterface<SlideSwipeRow> {};

TEST_P(SlideSwipeTest, OnlyTheEndOfAStrokeOfAHundredCounts) {
  const SlideSwipeRow& row = GetParam();
  open(slideRects(row.slides, device()), {.groupID = row.groupID});
  settle();
  for (const auto& path : row.strokes) stroke(path);
  EXPECT_EQ(slideshow()->current(), row.current);
  EXPECT_EQ(shown, row.shown);
  // The slide shown is the one seen; the others stand back at 0.01 or were never shown.
  for (int n = 1; n <= row.slides; ++n)
    if (n == row.current)
      EXPECT_EQ(slide(n)->alpha, 1) << "slide " << n;
    else
      EXPECT_LE(slide(n)->alpha, 0.01) << "slide " << n;
}

INSTANTIATE_TEST_SUITE_P(Strokes, SlideSwipeTest, testing::ValuesIn(kSwipeRows), harness::rowName);

TEST_F(SlideShowTest, OnlyTheFirstSlideOfAShowingDropsIn) {
  open(slideRects(3, device()));
  EXPECT_EQ(slideshow()->slideCount(), 3);
  h.wait(700);
  EXPECT_TRUE(shown.empty());  // 400 ms fade-in, then "format" 400 ms later
  untilFirstSlide();
  const double place = device().screenCenterY;
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1"}));
  EXPECT_LT(slide(1)->y, place - 500);
  EXPECT_LT(slide(1)->alpha, 0.2);
  h.wait(270);
  EXPECT_EQ(slide(1)->alpha, 1);
  h.wait(250);
  EXPECT_DOUBLE_EQ(slide(1)->y, place);

  swipe(-300);  // at once, in its place
  EXPECT_EQ(slide(2)->alpha, 1);
  EXPECT_DOUBLE_EQ(slide(2)->y, place);
  EXPECT_DOUBLE_EQ(slide(1)->alpha, 0.01);
}

TEST_F(SlideShowTest, ASwipeDuringTheDropInShowsOneSlide) {
  open(slideRects(3, device()));
  untilFirstSlide();
  h.wait(100);  // the drop-in runs
  swipe(-300);
  h.wait(600);  // past the drop-in's end
  EXPECT_DOUBLE_EQ(slide(1)->alpha, 0.01);
  EXPECT_DOUBLE_EQ(slide(1)->y, device().screenCenterY);
  EXPECT_EQ(slide(2)->alpha, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1", "slide2"}));
}

TEST_F(SlideShowTest, SwipesBeforeTheFirstSlideDoNothing) {
  open(slideRects(3, device()));
  h.wait(500);
  swipe(-300);
  settle();
  EXPECT_EQ(slideshow()->current(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1"}));
}

TEST_F(SlideShowTest, ReopeningStartsAgainAtItsFirstSlideWithTheDropIn) {
  open(slideRects(6, device()), {.groupID = 3});
  settle();
  swipe(-300);
  h.platform.runtime.events.dispatch({.name = "exit"});
  h.wait(1000);
  ASSERT_EQ(overlay(), "");
  open(slideRects(6, device()), {.groupID = 3});
  untilFirstSlide();
  EXPECT_EQ(slideshow()->current(), 3);
  EXPECT_LT(slide(3)->y, device().screenCenterY - 500);
  EXPECT_EQ(shown, (std::vector<std::string>{"slide3", "slide4", "slide3"}));
}

TEST_F(SlideShowTest, TheHintsFadeOnceAtTheFirstTouch) {
  open(slideRects(3, device()));
  settle();
  auto hints = object("fwrd")->parent()->parent();
  EXPECT_EQ(hints->alpha, 1);
  stroke({});
  h.wait(250);
  stroke({});  // a later touch does not start the fade again
  h.wait(300);
  EXPECT_EQ(hints->alpha, 0);
}

TEST_F(SlideShowTest, TheCrossFliesTheSlideUpAndHidesWithAQuarterSecondFade) {
  open(slideRects(3, device()));
  settle();
  const double place = device().screenCenterY;
  const int before = selects();
  h.tapObject("btnexit");
  EXPECT_EQ(selects(), before + 1);
  h.wait(100);
  h.tapObject("btnexit");  // a second cross changes nothing
  swipe(-300);             // nor does a swipe during the fly-out
  EXPECT_EQ(selects(), before + 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1"}));
  h.wait(400);
  EXPECT_LT(slide(1)->y, place - 500);
  EXPECT_LT(slide(1)->alpha, 0.05);
  EXPECT_EQ(overlay(), overlayPath("slide"));
  h.wait(250 + 2 * kFrame);
  EXPECT_EQ(overlay(), "");
  // Gone with the overlay: nothing listens to the cross's event any more.
  EXPECT_FALSE(h.platform.runtime.events.hasListener("exit"));
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1"}));
}

TEST_F(SlideShowTest, TheCrossBeforeTheFirstSlideClosesAtOnceAndCountsNothing) {
  open(slideRects(3, device()));
  h.wait(650);  // the first slide is due at 800 ms, within the hide's fade
  h.tapObject("btnexit");
  h.wait(250 + 2 * kFrame);
  EXPECT_EQ(overlay(), "");
  h.wait(1000);
  EXPECT_TRUE(shown.empty());
}

// ---- autoFormat -------------------------------------------------------------------------

// Slides of a 400 x 300 picture over a caption.
StageList framedSlides(const Device& device, int count = 2) {
  StageList list;
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    list.push_back({.group = "slide" + number, .gAlpha = 0});
    list.push_back({.gen = "imageRect",
                    .name = "picture" + number,
                    .x = device.screenCenterX,
                    .y = device.screenCenterY,
                    .w = 400,
                    .h = 300,
                    .imgFile = "slideshow/picture" + number});
    list.push_back({.gen = "text",
                    .name = "caption" + number,
                    .w = 600,
                    .anchor = {0.5, 0},
                    .textMulti = true,
                    .file = "12ways",
                    .font = "newzald",
                    .part = n});
  }
  return list;
}

struct SlideFormatRow {
  std::string name;
  int pixelWidth, pixelHeight;
  std::string model;
  double frameExtra;    // the frame's height beyond the picture's
  double captionRaise;  // the caption's top above the frame's bottom
};

const SlideFormatRow kFormatRows[] = {
    {.name = "big screen",
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .model = "Desktop",
     .frameExtra = 225,
     .captionRaise = 75},
    {.name = "small screen",
     .pixelWidth = 1920,
     .pixelHeight = 1080,
     .model = "iPhone",
     .frameExtra = 275,
     .captionRaise = 100},
};

class SlideFormatTest : public SlideShowTest, public testing::WithParamInterface<SlideFormatRow> {
 protected:
  SlideFormatTest()
      : SlideShowTest(GetParam().pixelWidth, GetParam().pixelHeight, GetParam().model) {}
};

TEST_P(SlideFormatTest, ThePictureStandsInItsFrameAboveItsCaption) {
  const SlideFormatRow& row = GetParam();
  ASSERT_EQ(device().screenSmall, row.model == "iPhone");
  open(framedSlides(device()), {.autoFormat = true});
  settle();
  auto picture = object("picture1");
  auto frame = object("frame");
  EXPECT_DOUBLE_EQ(picture->height(), 1200);
  EXPECT_DOUBLE_EQ(picture->width(), 1600);
  EXPECT_DOUBLE_EQ(picture->anchorY, 0);
  EXPECT_DOUBLE_EQ(picture->y, 100);
  EXPECT_TRUE(frame->isVisible);
  EXPECT_EQ(frame->parent(), slide(1));
  EXPECT_EQ(slide(1)->children().front(),
            frame);  // behind the slide's objects
  EXPECT_DOUBLE_EQ(frame->y, 50);
  EXPECT_DOUBLE_EQ(frame->width(), 1600 + 100);
  EXPECT_DOUBLE_EQ(frame->height(), row.frameExtra + 1200);
  EXPECT_DOUBLE_EQ(object("caption1")->y, 50 + row.frameExtra + 1200 - row.captionRaise);

  // Shown again, a slide is measured without the frame it still holds.
  swipe(-300);
  EXPECT_EQ(frame->parent(), slide(2));
  swipe(300);
  EXPECT_EQ(frame->parent(), slide(1));
  EXPECT_DOUBLE_EQ(frame->width(), 1600 + 100);
  EXPECT_DOUBLE_EQ(object("caption1")->y, 50 + row.frameExtra + 1200 - row.captionRaise);
}

INSTANTIATE_TEST_SUITE_P(Screens, SlideFormatTest, testing::ValuesIn(kFormatRows),
                         harness::rowName);

TEST_F(SlideShowTest, ASingleSlideShownAgainKeepsItsFrame) {
  open(framedSlides(device(), 1), {.autoFormat = true});
  settle();
  swipe(-300);
  swipe(-300);
  EXPECT_DOUBLE_EQ(object("frame")->width(), 1600 + 100);
  EXPECT_EQ(shown, (std::vector<std::string>{"slide1", "slide1", "slide1"}));
}

TEST_F(SlideShowTest, WithoutAutoFormatTheFrameStaysHiddenAndThePicturesKeepTheirSize) {
  open(framedSlides(device()), {.autoFormat = false});
  settle();
  EXPECT_FALSE(object("frame")->isVisible);
  EXPECT_DOUBLE_EQ(object("picture1")->height(), 300);
}

}  // namespace
}  // namespace book
