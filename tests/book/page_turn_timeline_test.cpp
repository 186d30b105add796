/*
 * Takes the book from page 8 to page 9 with a tap and checks both the order and the spacing of the
 * steps between. Two test pages carry hooks that run their checks inside dispose, create and
 * setup, because the state they look at holds only at that moment. Pages, button and narration
 * write to one shared journal, while a frame listener keeps the times that no page can see. The
 * test body then compares the journal with those times and with the mixer's record.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addPage;
using testing_pages::addWholeBook;
using testing_pages::Journal;

constexpr double kFrame = platform::Runtime::kFrameMs;

// The road of one page turn: the tap on page 8's full-screen next button, 600 ms later the
// turn with the dissolve, the teardown before the create, the capture's 0.5 s fade, page 9's
// setup 1 ms after its show and its narration 1000 ms after that.
class PageTurnTimelineTest : public testing::Test {
 protected:
  harness::BookHarness h;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::string page8Scene;
  // -1 means not seen yet, and the test asserts that each is at least 0 before it uses one.
  double showDid = -1, fadeStart = -1, fadeEnd = -1;

  void note(const std::string& what) { journal->note(h.now(), what); }

  void SetUp() override {
    // addPage keeps the first module registered under a path, so these two pages must go in before
    // addWholeBook fills the rest.
    addPage(*h.book, "8", journal,
            {.onCreate = [this](Book& b, const CreateArgs& args) { buildNextButton(b, args); },
             .onDispose = [this](Book& b) { checkTeardownSoFar(b); }});
    addPage(*h.book, "9", journal,
            {.playPartsFromSetup = true,
             .onCreate = [this](Book& b, const CreateArgs&) { checkCreate(b); },
             .onSetup = [this](Book& b) { checkSetup(b); },
             .partBodies = {[this](Book& b) {
               b.pageMachine.voPlay({.complete = [this] { note("narration ended"); }});
             }}});
    addWholeBook(*h.book, journal);
  }

  void buildNextButton(Book& b, const CreateArgs& args) {
    const Device& d = b.device;
    auto button = b.platform.display.newRect(args.pageGroup, d.screenCenterX, d.screenCenterY,
                                             d.screenWidth, d.screenHeight);
    button->name = "btnNext";
    button->alpha = 0;
    button->isHitTestable = true;
    b.plist.registry()["btnNext"] = button;
    // The button stores this listener, and a shared pointer held in it would keep the button alive
    // for ever.
    std::weak_ptr<platform::Rect> weak = button;
    button->addTouchListener([this, &b, weak](platform::TouchEvent& event) {
      if (event.phase != platform::TouchPhase::Began) return false;
      note("tap");
      if (auto self = weak.lock()) self->isHitTestable = false;  // locks itself
      b.gal.stashTimer("next", b.platform.runtime.timers.schedule(600, [&b](platform::TimerEvent&) {
        b.pageMachine.changePage();
      }));
      return true;
    });
  }

  void checkTeardownSoFar(Book& b) {
    EXPECT_FALSE(b.gal.scChange);
    EXPECT_TRUE(b.gal.timerStash().empty());
    EXPECT_TRUE(b.bm.current().has_value());             // the HUD goes after the page
    EXPECT_EQ(b.plist.registry().count("btnNext"), 1u);  // the registry goes last
    // The ids move on before page 8 is disposed, so its dispose already sees page 9 as current.
    EXPECT_EQ(b.gal.pageCur, PageId(9));
    EXPECT_EQ(b.gal.pageLast, PageId(8));
  }

  void checkCreate(Book& b) {
    EXPECT_TRUE(b.plist.registry().empty());
    EXPECT_FALSE(b.bm.current().has_value());
    EXPECT_TRUE(b.pageMachine.lastCapture());
  }

  void checkSetup(Book& b) {
    EXPECT_TRUE(b.gal.scChange);
    EXPECT_EQ(b.platform.scenes->find(page8Scene), nullptr);
    ASSERT_TRUE(b.bm.current().has_value());
    EXPECT_EQ(b.bm.current()->sceneGroup,
              b.platform.scenes->find(b.platform.scenes->currentName())->view);
  }

  // Follows the flags and the turn's capture frame by frame. Frame listeners run before the
  // scene effect step, so the show(did) falls in the last frame that still saw scChange off.
  void watch() {
    // lastCapture still holds the picture from the turn to page 8, so it is remembered here and
    // skipped by pointer.
    const auto pageEightCapture = h.book->pageMachine.lastCapture();
    h.platform.runtime.addFrameListener([this, pageEightCapture](double now) {
      // Overwritten in every frame between the dispose and the show, so the last value written is
      // the one that stays.
      if (journal->timeOf("dispose 8") >= 0 && !h.gal().scChange) showDid = now;
      const auto& capture = h.book->pageMachine.lastCapture();
      if (!capture || capture == pageEightCapture) return;
      if (fadeStart < 0 && capture->alpha < 1) fadeStart = now;
      if (fadeEnd < 0 && capture->removed()) fadeEnd = now;
    });
  }
};

TEST_F(PageTurnTimelineTest, FromTheTapToTheNarration) {
  h.start();
  h.control().changePage(8);
  h.wait(1000);
  page8Scene = h.platform.scenes->currentName();
  watch();

  const Device& d = h.book->device;
  h.tap(d.screenCenterX, d.screenCenterY);
  h.tap(d.screenCenterX, d.screenCenterY);  // the locked button takes no second tap
  // 600 ms to the turn, 500 ms of dissolve and 1000 ms to the narration make 2100, which leaves
  // about 900 ms for the narration to end.
  h.wait(3000);

  const std::vector<std::string> road{"tap",     "dispose 8", "create 9",
                                      "setup 9", "part 9 1",  "narration ended"};
  auto whats = journal->whats();
  std::vector<std::string> tail(whats.end() - static_cast<long>(road.size()), whats.end());
  EXPECT_EQ(tail, road);

  const double tap = journal->timeOf("tap");
  EXPECT_NEAR(journal->timeOf("dispose 8") - tap, 600, 2 * kFrame);
  EXPECT_GE(journal->timeOf("create 9"), journal->timeOf("dispose 8"));
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "custom");
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, 500);

  ASSERT_GE(fadeStart, 0);
  ASSERT_GE(fadeEnd, 0);
  EXPECT_NEAR(fadeEnd - fadeStart, 500, 2 * kFrame);

  ASSERT_GE(showDid, 0);
  EXPECT_NEAR(showDid - journal->timeOf("dispose 8"), 500, 2 * kFrame);
  const double setup = journal->timeOf("setup 9");
  // The 1 ms wait after the show falls due only in the next frame, hence one whole frame.
  EXPECT_NEAR(setup - showDid, kFrame, 1);

  std::vector<platform::MixerRecord> narration;
  for (const auto& record : h.platform.audio->record())
    if (record.what == "play" && record.channel == 1) narration.push_back(record);
  ASSERT_EQ(narration.size(), 1u);
  EXPECT_NE(narration[0].sound.find("eng_9_1"), std::string::npos);
  // Setup calls partPlay at once, so the narration's delay can be counted from setup.
  EXPECT_NEAR(narration[0].time - setup, 1000, kFrame);
  EXPECT_EQ(h.gal().part, PageId(1));
}

}  // namespace
}  // namespace book
