/*
 * Checks how the HUD is built and how it changes while a page is up, without opening its panel. A
 * test boots a headless book through the fixture, usually turns to a page, lets time pass on the
 * harness and then reads HUD groups by key or registered objects by name. Table-driven suites
 * cover screen sizes, a page's build request and later adaptBM requests; single tests cover the
 * drop-in, labels, language and disposal. boot has to run first, because the other helpers reach
 * through the harness it creates.
 */
#include <gtest/gtest.h>

#include "framework/bm_fixture.hpp"
#include "harness/row_names.hpp"

namespace book::testing_support {
namespace {

// One screen and the geometry expected on it. Pixel size and model go into the platform options;
// margin, axis and navWidth are in content units, where the height is 1536 and the width follows
// from the pixel ratio.
struct GeometryRow {
  const char* name;
  int pixelWidth, pixelHeight;
  const char* model;
  double k, margin, axis, navWidth;
};

// axis is the content width less (93 * k + margin). The first row has a width of 1536 * 1024 / 768
// = 2048, so 2048 - (93 + 60) = 1895; the second has about 2730.67 - (130.2 + 70) = 2530.47.
const GeometryRow kGeometryRows[] = {
    {.name = "BigScreen2048x1536",
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .model = "Desktop",
     .k = 1,
     .margin = 60,
     .axis = 1895,
     .navWidth = 306},
    {.name = "SmallScreen16x9",
     .pixelWidth = 1920,
     .pixelHeight = 1080,
     .model = "iPhone",
     .k = 1.4,
     .margin = 70,
     .axis = 1536.0 * 1920 / 1080 - (93 * 1.4 + 70),
     .navWidth = 400.4},
};

class HudGeometryTest : public HudTest, public testing::WithParamInterface<GeometryRow> {};

// Compares the geometry record with the row and then the placed objects with both, so a right
// number that the layout ignores still fails.
TEST_P(HudGeometryTest, RibbonAndPanelStandOnTheAxis) {
  const GeometryRow& row = GetParam();
  boot({}, screenOptions(row.pixelWidth, row.pixelHeight, row.model));
  go(2);
  const Device& device = h().book->device;
  EXPECT_DOUBLE_EQ(geometry().k, row.k);
  EXPECT_DOUBLE_EQ(geometry().margin, row.margin);
  EXPECT_NEAR(geometry().axis, row.axis, 1e-9);
  EXPECT_NEAR(geometry().navWidth, row.navWidth, 1e-9);

  // go waited 1000 ms from the call, but the drop starts only once the page is being built, so the
  // ribbon may still be short of its resting y.
  h().wait(1000);  // the drop-in is over
  auto ribbon = hudGroup("_bm");
  EXPECT_DOUBLE_EQ(ribbon->xScale, row.k);
  EXPECT_NEAR(ribbon->contentBounds().centerX(), row.axis, 1e-6);
  EXPECT_NEAR(ribbon->y, device.screenTop, 1e-6);
  EXPECT_NEAR(ribbon->contentBounds().xMax, device.screenRight - row.margin, 1e-6);
  // The panel's content stands on the right strip, beyond the clip until the panel opens.
  auto background = object("_navBck")->contentBounds();
  EXPECT_NEAR(background.xMin, device.screenRight - row.navWidth, 1e-6);
  EXPECT_NEAR(background.xMax, device.screenRight, 1e-6);
  EXPECT_NEAR(object("_volBtn")->contentBounds().width(), 120 * device.scale, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudGeometryTest, testing::ValuesIn(kGeometryRows),
                         harness::rowName);

// One page, the request it sends and the HUD that must come out of it. bm, volNav, frame and
// texture are the expected alphas of those groups; a row that leaves out ribbonEvent expects none.
struct RequestRow {
  const char* name;
  const char* page;
  std::optional<BookmarkParams> request;  // none: the page leaves showBM unset
  double bm, volNav, frame, texture;
  std::optional<std::string> ribbonEvent;
  double bodyAlpha;  // of the ribbon body's tint
  const char* menu;
};

// showBM, showVol, showFrame and tAlpha each take their own group to 0 when they are 0, and a
// field left out gives 1. A colour in the request raises the body's tint from 0.2 to 1.
const RequestRow kRequestRows[] = {
    {.name = "HomePage",
     .page = "cover",
     .request = kHomeRequest,
     .bm = 0,
     .volNav = 0,
     .frame = 1,
     .texture = 0,
     .bodyAlpha = 0.2,
     .menu = "_navCover"},
    {.name = "StoryPage1",
     .page = "1",
     .request = BookmarkParams{.showBM = 0, .showVol = 0, .showFrame = 0},
     .bm = 0,
     .volNav = 0,
     .frame = 0,
     .texture = 1,
     .bodyAlpha = 0.2,
     .menu = "_navBook"},
    {.name = "StoryPageEmptyRequest",
     .page = "2",
     .bm = 1,
     .volNav = 1,
     .frame = 1,
     .texture = 1,
     .bodyAlpha = 0.2,
     .menu = "_navBook"},
    {.name = "FieldGuide",
     .page = "fguide",
     .request = BookmarkParams{.dispatch = "quit", .tAlpha = 0, .showFrame = 0},
     .bm = 1,
     .volNav = 1,
     .frame = 0,
     .texture = 0,
     .ribbonEvent = "quit",
     .bodyAlpha = 0.2,
     .menu = "_navBook"},
    {.name = "MemoryGame",
     .page = "game",
     .request = BookmarkParams{.dispatch = "setup",
                               .color = std::vector<double>{167 / 255.0, 104 / 255.0, 68 / 255.0},
                               .tAlpha = 0},
     .bm = 1,
     .volNav = 1,
     .frame = 1,
     .texture = 0,
     .ribbonEvent = "setup",
     .bodyAlpha = 1,
     .menu = "_navBook"},
};

class HudRequestTest : public HudTest, public testing::WithParamInterface<RequestRow> {};

// The page under test is registered in boot's callback, ahead of the rest of the book. The row
// without a request registers nothing and uses the page from addWholeBook.
TEST_P(HudRequestTest, BuildHonoursTheRequest) {
  const RequestRow& row = GetParam();
  boot([&](Book& b) {
    if (row.request) addPage(b, row.page, journal, sendsBookmark(*row.request));
  });
  // Only the first character decides: "2" becomes the number id PageId(2), while "game" stays a
  // word.
  go(std::isdigit(row.page[0]) ? PageId(std::stoi(row.page)) : word(row.page));
  EXPECT_DOUBLE_EQ(hudGroup("_bm")->alpha, row.bm);
  EXPECT_DOUBLE_EQ(hudGroup("_volNav")->alpha, row.volNav);
  EXPECT_DOUBLE_EQ(hudGroup("_frame")->alpha, row.frame);
  EXPECT_DOUBLE_EQ(hudGroup("_texture")->alpha, row.texture);
  // The image keeps 0.5 in every row, even where its group is at 0, because the request acts on
  // the group.
  EXPECT_DOUBLE_EQ(object("_texture_lr")->alpha, 0.5);
  EXPECT_EQ(bm().ribbonEvent(), row.ribbonEvent);
  EXPECT_DOUBLE_EQ(object("_bmclr")->fill.color.a, row.bodyAlpha);
  EXPECT_DOUBLE_EQ(hudGroup("lang")->alpha, 0);
  EXPECT_EQ(bm().groups().count(row.menu), 1u);
  EXPECT_DOUBLE_EQ(hudGroup(row.menu)->alpha, 1);
  EXPECT_TRUE(object("_volOn")->isVisible);
  EXPECT_FALSE(object("_volOff")->isVisible);
  // The dimming screen stands above the page, so it must not listen while the panel is closed or
  // it would take the page's touches.
  EXPECT_FALSE(listening("_touchScreen"));
  EXPECT_EQ(bm().panel(), Bm::Panel::Closed);

  // Bottom to top: the page, the labels, the language switch, the volume button, the sliding
  // layer, the dimming screen, the ribbon.
  std::vector<std::string> order;
  // The whole list is compared, so a missing, extra or swapped group fails. The ribbon has to come
  // after the dimming screen, or the open panel would dim it too.
  for (const auto& child : bm().current()->sceneGroup->children()) order.push_back(child->name);
  EXPECT_EQ(order, (std::vector<std::string>{"pageGroup", "gp.bmLabels", "gp.lang", "gp._volNav",
                                             "gp._overLay", "gp._touchScreen", "gp._bm"}));
  std::vector<std::string> sliding;
  for (const auto& child : hudGroup("_overLay")->children()) sliding.push_back(child->name);
  EXPECT_EQ(sliding,
            (std::vector<std::string>{"_blackScreen", "gp._texture", "_navClip", "gp._frame"}));
}

INSTANTIATE_TEST_SUITE_P(Pages, HudRequestTest, testing::ValuesIn(kRequestRows), harness::rowName);

// Calls changePage directly, since go would wait 1000 ms and miss most of the drop. At 400 ms the
// ribbon is still moving; at 1400 ms it must rest exactly on the top.
TEST_F(HudTest, RibbonDropsInOverOneSecond) {
  boot();
  control().changePage(2);
  h().wait(400);
  const double top = h().book->device.screenTop;
  EXPECT_NE(hudGroup("_bm")->y, top);
  h().wait(1000);
  EXPECT_DOUBLE_EQ(hudGroup("_bm")->y, top);
}

struct AdaptRow {
  const char* name;
  const char* page;
  HudRequest request;
  double bmAlpha;
  std::optional<std::string> ribbonEvent;
  double langAlpha;
  bool ribbonAnswers;
};

// A fade without an alpha goes to 0, nilDispatch wins over a dispatch given with it, and an
// unknown group name is passed over. The language switch comes up on the home page but stays at 0
// on page 2.
const AdaptRow kAdaptRows[] = {
    {.name = "FadeWithoutAlphaFadesOut",
     .page = "2",
     .request = {.fade = {"bm"}},
     .bmAlpha = 0,
     .langAlpha = 0,
     .ribbonAnswers = true},
    {.name = "DispatchWithNilDispatch",
     .page = "2",
     .request = {.dispatch = "togglePg", .nilDispatch = true},
     .bmAlpha = 1,
     .langAlpha = 0,
     .ribbonAnswers = true},
    {.name = "DispatchSetsRibbonEvent",
     .page = "2",
     .request = {.dispatch = "togglePg"},
     .bmAlpha = 1,
     .ribbonEvent = "togglePg",
     .langAlpha = 0,
     .ribbonAnswers = true},
    {.name = "EnableFalseKeepsRibbonShown",
     .page = "2",
     .request = {.enable = false},
     .bmAlpha = 1,
     .langAlpha = 0,
     .ribbonAnswers = false},
    {.name = "HomePageShowsLanguageSwitch",
     .page = "cover",
     .request = {.alpha = 1, .fade = {"bm"}},
     .bmAlpha = 1,
     .langAlpha = 1,
     .ribbonAnswers = true},
    {.name = "UnknownGroupChangesNothing",
     .page = "2",
     .request = {.show = {"nothing"}},
     .bmAlpha = 1,
     .langAlpha = 0,
     .ribbonAnswers = true},
};

class AdaptBMTest : public HudTest, public testing::WithParamInterface<AdaptRow> {};

TEST_P(AdaptBMTest, ChangesTheLiveHud) {
  const AdaptRow& row = GetParam();
  boot();
  go(std::isdigit(row.page[0]) ? PageId(std::stoi(row.page)) : word(row.page));
  control().adaptBM(row.request);
  h().wait(1100);
  EXPECT_DOUBLE_EQ(hudGroup("_bm")->alpha, row.bmAlpha);
  // A ribbon faded to alpha 0 keeps isVisible, so only its alpha tells it from a shown one.
  EXPECT_TRUE(hudGroup("_bm")->isVisible);
  EXPECT_EQ(bm().ribbonEvent(), row.ribbonEvent);
  EXPECT_DOUBLE_EQ(hudGroup("lang")->alpha, row.langAlpha);
  EXPECT_EQ(listening("_bmBtn"), row.ribbonAnswers);
}

INSTANTIATE_TEST_SUITE_P(Requests, AdaptBMTest, testing::ValuesIn(kAdaptRows), harness::rowName);

// An empty request is enough to set the indicator, and it does so at once, with no wait before the
// checks. The current language's button does not listen, so a tap can only choose the other one.
TEST_F(HudTest, LanguageIndicatorShowsTheCurrentLanguage) {
  boot();
  control().adaptBM({});
  EXPECT_DOUBLE_EQ(object("en_on")->alpha, 1);
  EXPECT_DOUBLE_EQ(object("en_off")->alpha, 0);
  EXPECT_DOUBLE_EQ(object("mi_on")->alpha, 0);
  EXPECT_DOUBLE_EQ(object("mi_off")->alpha, 1);
  EXPECT_FALSE(listening("btn_en"));
  EXPECT_TRUE(listening("btn_mi"));
}

// The requests overlap: "more" comes at 0 ms, "cover" at 600 and "back" at 800, with the check at
// 2000. A step left over from an earlier label would raise that label again or take "back" down.
TEST_F(HudTest, LaterOfTwoQuickLabelsIsTheOneShown) {
  boot();
  go(2);
  control().adaptBM({.label = "more"});
  h().wait(600);
  control().adaptBM({.label = "cover"});
  h().wait(200);
  control().adaptBM({.label = "back"});
  h().wait(1200);
  EXPECT_DOUBLE_EQ(object("_back")->alpha, 1);
  EXPECT_DOUBLE_EQ(object("_more")->alpha, 0);
  EXPECT_DOUBLE_EQ(object("_cover")->alpha, 0);

  control().adaptBM({.label = "sideways"});
  EXPECT_EQ(h().platform.log.count("adaptBM: no ribbon label sideways"), 1);
}

// Once disposed, the HUD may hold no global listener, and a late adaptBM call or tap must change
// nothing.
TEST_F(HudTest, AfterDisposeNothingAnswers) {
  boot();
  go(2);
  auto ribbon = hudGroup("_bm");
  bm().dispose();
  for (const char* event :
       {"bmInit", "navInit", "pages", "pageDispatch", "rtnCover", "volToggle", "lang_tap"})
    EXPECT_FALSE(h().platform.runtime.events.hasListener(event)) << event;
  control().adaptBM({.show = {"bm"}});
  EXPECT_DOUBLE_EQ(ribbon->alpha, 1);
  // audioOn starts true, so a tap that still reached the volume button would turn it false.
  h().tapObject("_volBtn");
  EXPECT_TRUE(gal().audioOn);
}

}  // namespace
}  // namespace book::testing_support
