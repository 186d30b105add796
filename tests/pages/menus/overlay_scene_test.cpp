#include <gtest/gtest.h>

#include "framework/bm_fixture.hpp"
#include "harness/row_names.hpp"
#include "pages/menus/overlay_template.hpp"
#include "pages/overlay_probe.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book::testing_support {
namespace {

// An overlay with no exit of its own and nothing to touch.
class BareOverlay : public OverlayScene {
 public:
  using OverlayScene::OverlayScene;
  // The view stays empty, so the fades are measured on an overlay that adds no exit movement.
  void create(const OverlayParams&) override {}
};

// A full-screen sheet closed by the overlay ribbon, as the credits are.
class SheetOverlay : public OverlayScene {
 public:
  explicit SheetOverlay(const EngineServices& services)
      : OverlayScene(services, overlayPath("credits")) {
    // The ribbon merely sends the event; without this listener the sheet would stay on show.
    listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
  }
  void create(const OverlayParams&) override {
    // Turns the ribbon's texture off; the ribbon test checks that its group is then hidden.
    services.bmOverlay.create({.pageGroup = view(), .texture = false});
  }
};

class OverlayTest : public HudTest {
 protected:
  // Shared by all probes of a test, so the counts add up over reopened overlays and can be read
  // after they are gone.
  std::shared_ptr<ProbeLog> probes = std::make_shared<ProbeLog>();
  const std::string probe = overlayPath("probe");

  // The overlays must be added inside the boot callback, and a test's own additions run after the
  // standard ones. It ends on page 2, so a test can show an overlay straight away.
  void bootOverlays(const std::function<void(Book&)>& more = {}) {
    boot([&](Book& b) {
      addProbe(b.overlays, probe, probes);
      for (const auto& fade : overlayFades())
        if (fade.name != "credits")
          b.overlays.add(overlayPath(fade.name), [name = fade.name](const EngineServices& s) {
            // The name is captured by value because this factory runs later, when the loop that
            // added it is over.
            return std::make_unique<BareOverlay>(s, overlayPath(name));
          });
      b.overlays.add(overlayPath("credits"),
                     [](const EngineServices& s) { return std::make_unique<SheetOverlay>(s); });
      b.overlays.add(overlayPath("template"),
                     [](const EngineServices& s) { return std::make_unique<OverlayTemplate>(s); });
      if (more) more(b);
    });
    go(2);
  }
  Overlays& overlays() { return h().book->overlays; }
  // Empty when no overlay is on show.
  std::string shown() { return h().platform.scenes->overlayName(); }
  ProbeOverlay* probeShown() { return dynamic_cast<ProbeOverlay*>(overlays().shown()); }
  void send(const std::string& event) { h().platform.runtime.events.dispatch({.name = event}); }
};

TEST_F(OverlayTest, PanelDropsInAndLeavesBeforeTheHide) {
  bootOverlays();
  overlays().show(probe, {.isModal = true, .time = 100, .params = {.page = "vantle"}});
  ASSERT_TRUE(probeShown());
  auto panel = probeShown()->panel;
  // The starting place of the drop: the panel waits at -600, transparent, and comes to rest at
  // 768.
  EXPECT_DOUBLE_EQ(panel->y, -600);
  EXPECT_DOUBLE_EQ(panel->alpha, 0);
  EXPECT_EQ(probes->params.back().page, "vantle");
  EXPECT_NE(h().state().find(" overlay=pages.overlay_probe"), std::string::npos);
  h().wait(600);
  EXPECT_DOUBLE_EQ(panel->y, 768);
  EXPECT_DOUBLE_EQ(panel->alpha, 1);

  send("hideOverlay");
  // The second close arrives 300 ms into the exit. The panel must still be back at -600 by 550 ms,
  // which it would miss if the second call began the exit anew.
  h().wait(300);
  send("hideOverlay");  // a second close while the first runs changes nothing
  EXPECT_EQ(shown(), probe);
  h().wait(250);
  EXPECT_DOUBLE_EQ(panel->y, -600);
  EXPECT_DOUBLE_EQ(panel->alpha, 0);
  h().wait(300);  // the hide's fade of 250 ms
  EXPECT_EQ(shown(), "");
  // Both events reached the probe's listener; it is the second hideOverlay call that had no
  // effect.
  EXPECT_EQ(probes->closes, 2);
}

struct FadeRow {
  const char* name;
  bool isModal;
  // Both in milliseconds: the time the request carries for showing, and the fade of a close that
  // names no time.
  double fadeIn, hideFade;
};

// Each name must be one that bootOverlays adds, since the test uses the shown overlay without
// checking it for null.
const FadeRow kFadeRows[] = {
    {.name = "pgate", .isModal = true, .fadeIn = 100, .hideFade = 250},
    {.name = "lang", .isModal = true, .fadeIn = 100, .hideFade = 250},
    {.name = "pages", .isModal = false, .fadeIn = 400, .hideFade = 250},
    {.name = "help", .isModal = true, .fadeIn = 100, .hideFade = 100},
    {.name = "discover", .isModal = true, .fadeIn = 400, .hideFade = 250},
    {.name = "slide2", .isModal = true, .fadeIn = 0, .hideFade = 100},
    {.name = "slide", .isModal = true, .fadeIn = 400, .hideFade = 250},
    {.name = "game", .isModal = true, .fadeIn = 400, .hideFade = 250},
    {.name = "voice", .isModal = false, .fadeIn = 400, .hideFade = 400},
};

class OverlayFadeTest : public OverlayTest, public testing::WithParamInterface<FadeRow> {};

TEST_P(OverlayFadeTest, FadesInAndHidesOverItsTimes) {
  const FadeRow& row = GetParam();
  bootOverlays();
  OverlayRequest request = overlayRequest(row.name);
  EXPECT_EQ(request.isModal, row.isModal);
  EXPECT_EQ(request.time, row.fadeIn);
  overlays().show(overlayPath(row.name), request);
  auto view = overlays().shown()->view();
  // An overlay with no fade, such as "slide2", has no halfway point to look at.
  if (row.fadeIn > 0) {
    h().wait(row.fadeIn / 2);
    EXPECT_GT(view->alpha, 0);
    EXPECT_LT(view->alpha, 1);
  }
  // The 20 ms of slack is a little more than one frame, so the last step of the fade has been
  // drawn.
  h().wait(row.fadeIn / 2 + 20);
  EXPECT_DOUBLE_EQ(view->alpha, 1);

  overlays().shown()->hideOverlay();
  // Looks 20 ms before and 20 ms after the end of the fade: "help", with 100 ms, must be on show
  // at 80 and gone at 120.
  h().wait(row.hideFade - 20);
  EXPECT_EQ(shown(), overlayPath(row.name));
  h().wait(40);
  EXPECT_EQ(shown(), "");
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayFadeTest, testing::ValuesIn(kFadeRows), harness::rowName);

TEST_F(OverlayTest, CloseWithATimeOfItsOwnTakesThatTime) {
  bootOverlays();
  overlays().show(overlayPath("game"), overlayRequest("game"));
  h().wait(500);
  // One millisecond takes the place of the 250 ms that "game" has by default. Had the plain close
  // below won, the overlay would still be on show two frames later.
  overlays().shown()->hideOverlay(1);
  overlays().shown()->hideOverlay();  // a second close while the first runs changes nothing
  h().wait(2 * platform::Runtime::kFrameMs);
  EXPECT_EQ(shown(), "");
}

TEST_F(OverlayTest, ReopenedOverlayStartsAfresh) {
  bootOverlays();
  overlays().show(probe, {.time = 100});
  send("hideOverlay");
  h().wait(1000);
  EXPECT_EQ(shown(), "");
  // The listener has to leave with its overlay, or the next close event would reach an object that
  // is gone.
  EXPECT_FALSE(h().platform.runtime.events.hasListener("hideOverlay"));

  overlays().show(probe, {.time = 100});
  EXPECT_EQ(probes->made, 2);
  send("hideOverlay");
  // One close from each probe. A listener left over from the first would make it 3.
  EXPECT_EQ(probes->closes, 2);  // only the new one listens
  h().wait(1000);
  EXPECT_EQ(shown(), "");
}

TEST_F(OverlayTest, ShowingAnotherLeavesOnlyTheNewOne) {
  bootOverlays();
  overlays().show(probe, {.time = 100});
  overlays().show(overlayPath("lang"), overlayRequest("lang"));
  h().wait(100);
  EXPECT_EQ(shown(), overlayPath("lang"));
  send("hideOverlay");
  // The probe was replaced without being closed, and its listener went with it, so the event
  // passes it by.
  EXPECT_EQ(probes->closes, 0);
}

TEST_F(OverlayTest, OwnTimersAndTweensEndWithTheOverlay) {
  bootOverlays();
  overlays().show(probe, {.time = 100});
  // Holding the card itself allows its rotation to be read after the overlay has been removed.
  auto card = h().book->plist.registry().at("probe_card");
  h().wait(200);
  // Goes straight to the scene manager, past the overlay's own hideOverlay and the panel's exit.
  h().platform.scenes->hideOverlay();
  h().wait(100);
  const double rotation = card->rotation;
  // By now 1800 ms have passed since the probe was made, so its 1000 ms timer would have fired had
  // it survived.
  h().wait(1500);
  EXPECT_EQ(probes->timerFired, 0);
  EXPECT_DOUBLE_EQ(card->rotation, rotation);
}

TEST_F(OverlayTest, PageTurnRemovesTheOverlayAndItsTimers) {
  bootOverlays();
  overlays().show(probe, {.time = 100});
  // The turn comes before the probe's timer is due, so the count of 0 below means that the timer
  // was cancelled.
  go(3);
  EXPECT_EQ(shown(), "");
  h().wait(1500);
  EXPECT_EQ(probes->timerFired, 0);
}

TEST_F(OverlayTest, ModalOverlayBlocksThePageBeneath) {
  auto taps = std::make_shared<int>(0);
  bootOverlays([&](Book& b) {
    // Page 3 gets a rectangle that counts its taps; the counter is shared because the callbacks
    // keep it beyond this lambda.
    addPage(b, "3", journal, {.onCreate = [taps](Book& book, const CreateArgs& args) {
              auto groups = std::make_shared<GroupTable>();
              book.plist.createObj(
                  {.list = {{.group = "spot"},
                            {.gen = "rect",
                             .name = "spot",
                             .dispatch = DispatchFn([taps](const TapRecord&) { ++*taps; }),
                             .x = 400,
                             .y = 900,
                             .w = 200,
                             .h = 200}},
                   .group = *groups,
                   .pageGroup = args.pageGroup});
            }});
  });
  go(3);
  overlays().show(overlayPath("template"), {.isModal = true, .time = 100});
  h().wait(200);
  h().tap(400, 900);
  EXPECT_EQ(*taps, 0);
  overlays().show(overlayPath("pages"), overlayRequest("pages"));
  h().wait(500);
  h().tap(400, 900);
  EXPECT_EQ(*taps, 1);
}

TEST_F(OverlayTest, NameWithoutModuleIsReported) {
  bootOverlays();
  overlays().show(overlayPath("nothing"), {.time = 100});
  EXPECT_EQ(shown(), "");
  // The message must appear exactly once and with this wording.
  EXPECT_EQ(h().platform.log.count("no overlay module pages.overlay_nothing: nothing is shown"), 1);
}

TEST_F(OverlayTest, TemplateIsADimmerClosedOnlyByItsOwnCall) {
  bootOverlays();
  overlays().show(overlayPath("template"), {.time = 100});
  auto frame = h().book->plist.registry().at("frame");
  EXPECT_DOUBLE_EQ(frame->alpha, 0.4);
  EXPECT_EQ(frame->parent()->name, "gp.bg");
  // The template does not listen for this event, so it has to survive the wait that follows.
  send("hideOverlay");
  h().wait(500);
  EXPECT_EQ(shown(), overlayPath("template"));
  overlays().shown()->hideOverlay();
  // On show at 230 ms and gone at 270, which brackets a fade of 250 ms.
  h().wait(230);
  EXPECT_EQ(shown(), overlayPath("template"));
  h().wait(40);
  EXPECT_EQ(shown(), "");
}

TEST_F(OverlayTest, OverlayRibbonSendsItsCloseOnce) {
  bootOverlays();
  auto closes = count("hideOverlay");
  overlays().show(overlayPath("credits"), overlayRequest("credits"));
  const auto& groups = h().book->bmOverlay.groups();
  EXPECT_FALSE(groups.at("texture_1")->isVisible);
  EXPECT_TRUE(groups.at("frame_1")->isVisible);
  // Lets the ribbon finish coming in, so that it is measured and tapped at rest.
  h().wait(1100);
  EXPECT_NEAR(groups.at("bm_1")->contentBounds().centerX(), 1895, 1e-6);
  h().tapObject("bmBtn_1");
  h().wait(100);
  // The second tap falls within the bounce of the first, and must not lead to a second close
  // event.
  h().tapObject("bmBtn_1");
  EXPECT_EQ(*closes, 0);  // the bounce first
  h().wait(500);
  EXPECT_EQ(*closes, 1);
  h().wait(200);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(*closes, 1);
}

struct ExitRow {
  const char* name;
  int pixelWidth, pixelHeight;
  const char* model;
  // The expected width of the cross, and the distance of its centre from the right and top edges
  // of the screen.
  double size, inset;
};

// The larger cross goes with the phone model, although that row has more pixels than the other.
const ExitRow kExitRows[] = {
    {.name = "BigScreen",
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .model = "Desktop",
     .size = 100,
     .inset = 60},
    {.name = "SmallScreen",
     .pixelWidth = 1920,
     .pixelHeight = 1080,
     .model = "iPhone",
     .size = 212,
     .inset = 120},
};

class UiExitTest : public HudTest, public testing::WithParamInterface<ExitRow> {};

TEST_P(UiExitTest, CloseCrossInTheCornerSendsExit) {
  const ExitRow& row = GetParam();
  boot({}, screenOptions(row.pixelWidth, row.pixelHeight, row.model));
  go(2);
  auto exits = count("exit");
  // Above the page's HUD, as in an overlay's view.
  auto above = h().platform.display.newGroup(h().platform.stage.top);
  UiControl cross = h().book->ui.create({.pageGroup = above, .gen = "exit"});
  // Asserted first because the lookup of "btnexit" below throws when the control was not made.
  ASSERT_EQ(cross.group.count("exit"), 1u);
  auto box = h().book->plist.registry().at("btnexit")->contentBounds();
  EXPECT_NEAR(box.width(), row.size, 1e-9);
  EXPECT_NEAR(box.centerX(), h().book->device.screenRight - row.inset, 1e-9);
  EXPECT_NEAR(box.centerY(), row.inset, 1e-9);
  h().tapObject("btnexit");
  EXPECT_EQ(*exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiExitTest, testing::ValuesIn(kExitRows), harness::rowName);

TEST_F(HudTest, LoaderFadesOutOver200msAndGoes) {
  boot();
  go(2);
  UiControl loader =
      h().book->ui.create({.pageGroup = pageGroup(), .gen = "loader", .x = 500, .y = 600});
  ASSERT_TRUE(loader.obj);
  h().book->ui.hideLoad(loader);
  // Halfway through the 200 ms fade; the next wait brings it to 240 ms, when the object must have
  // been removed.
  h().wait(100);
  EXPECT_GT(loader.obj->alpha, 0);
  EXPECT_LT(loader.obj->alpha, 1);
  h().wait(140);
  EXPECT_TRUE(loader.obj->removed());

  // An unknown control name gives back an empty control and one log line, so callers must be ready
  // for an empty group.
  UiControl none = h().book->ui.create({.pageGroup = pageGroup(), .gen = "slider"});
  EXPECT_TRUE(none.group.empty());
  EXPECT_EQ(h().platform.log.count("ui: no control named \"slider\""), 1);
}

TEST_F(HudTest, SwiperArrowsStandAtBothEdges) {
  boot();
  go(2);
  UiControl swiper = h().book->ui.create({.pageGroup = pageGroup(), .gen = "swiper"});
  ASSERT_EQ(swiper.group.count("swiper"), 1u);
  auto& registry = h().book->plist.registry();
  // Each arrow's centre stands 125 units in from its edge: 1923 on the right of the 2048 wide
  // page, 125 on the left.
  EXPECT_NEAR(registry.at("fwrd")->contentBounds().centerX(), 2048 - 125, 1e-9);
  EXPECT_NEAR(registry.at("back")->contentBounds().centerX(), 125, 1e-9);
  // A horizontal scale of -1 mirrors the back arrow, so that it points the other way.
  EXPECT_DOUBLE_EQ(registry.at("back")->xScale, -1);
}

}  // namespace
}  // namespace book::testing_support
