// Page-turn effects on the whole book: the page machine's capture and scene switch drive them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/page_curl.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

class PageTurnEffectsTest : public testing_pages::WholeBookTest {
 protected:
  void SetUp() override {
    start();
    go(2);
  }
  // A turn asked for begins at the next frame.
  void turn() {
    h.control().changePage();
    h.platform.runtime.frame();
  }
  int played(const std::string& sound) const {
    return static_cast<int>(std::count_if(h.mixer().begin(), h.mixer().end(), [&](const auto& r) {
      return r.what == "play" && r.sound.find(sound) != std::string::npos;
    }));
  }
};

TEST_F(PageTurnEffectsTest, CurlTurnCurlsTheCaptureAwayAndLeavesTheFadeScreenClear) {
  h.control().tran(book::TurnFlag::Curl);
  turn();
  const auto capture = h.book->pageMachine.lastCapture();
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->effect, platform::kPageCurlEffect);
  double lowestU = 1;
  for (int frame = 0; frame < 40; ++frame) {
    h.platform.runtime.frame();
    if (capture->effectParams.count("u")) lowestU = std::min(lowestU, capture->effectParams["u"]);
  }
  EXPECT_LT(lowestU, -0.15);
  EXPECT_TRUE(capture->removed());
  EXPECT_EQ(h.book->scenetran.fadeScreen()->alpha, 0);
  EXPECT_EQ(h.book->scenetran.running(), Scenetran::Effect::None);
  EXPECT_EQ(played("page_curl"), 1);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
}

TEST_F(PageTurnEffectsTest, BlackTurnGoesThroughTheFadeColourAndEndsClear) {
  h.control().tran(book::TurnFlag::Black, {.fadeClr = FadeColor{0, 0, 1}});
  turn();
  const auto capture = h.book->pageMachine.lastCapture();
  double highest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    h.platform.runtime.frame();
    highest = std::max(highest, h.book->scenetran.fadeScreen()->alpha);
  }
  EXPECT_GT(highest, 0.9);
  EXPECT_EQ(h.book->scenetran.fadeScreen()->fill.color.b, 1);
  EXPECT_EQ(h.book->scenetran.fadeScreen()->alpha, 0);
  EXPECT_TRUE(capture->removed());
}

TEST_F(PageTurnEffectsTest, DissolveCaptureCutShortByTheNextTurnDoesNotStayOnTop) {
  turn();  // every turn dissolves unless a page asks otherwise
  const auto capture = h.book->pageMachine.lastCapture();
  h.wait(600);  // the switch is over; the capture is still fading
  ASSERT_FALSE(capture->removed());
  ASSERT_GT(capture->alpha, 0);
  h.control().tran(book::TurnFlag::NoTran);
  h.control().changePage();
  h.wait(100);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_TRUE(capture->removed());
}

}  // namespace
}  // namespace book
