#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"
#include "harness/row_names.hpp"
#include "pages/menus/overlay_pgate.hpp"
#include "pages/page_rig.hpp"
#include "platform/display/image.hpp"
#include "platform/render/renderer.hpp"

namespace {

constexpr double kNarration = 2000;  // ms
constexpr double kBeat = 1000;       // the drum's length, ms
constexpr int kSlots = 12;

std::string slotName(int slot) {
  return "zeko" + std::to_string(slot);
}

// The picture a fill names: "male3" of "images/pg21/male3.png".
std::string pictureOf(const platform::ObjectPtr& rect) {
  const std::string& path = rect->fill.imagePath;
  std::string file = path.substr(path.rfind('/') + 1);
  return file.substr(0, file.find('.'));
}
std::string typeOf(const std::string& picture) {
  return picture.starts_with("female") ? "female" : "male";
}
// The picture of a slot's own row.
std::string ownPicture(int slot) {
  return slot <= 6 ? "male" + std::to_string(slot) : "female" + std::to_string(slot - 6);
}

// Page 21 opened through the page machine, with a narration, a drum beat and a forest loop of
// known lengths.
struct Page21Test : pages_test::StoryRig {
  double part2At = 0;

  // Boots the book with page 21's sounds written, on the seed given.
  void boot21(std::optional<std::uint64_t> bootSeed = std::nullopt) {
    content.writeNarration("eng_21_1", kNarration);
    content.writeSound("pg21_drum.ogg", kBeat);
    content.writeSound("pg21_forest.ogg", 120000);
    for (const char* once : {"cymbal", "theme", "brush", "pop1", "pop2", "pop3"})
      content.writeSound(std::string("pg21_") + once + ".ogg", 300);
    seed = bootSeed;
    boot();
  }
  // Visits page 21 on the book booted, or on a new one.
  void open21(bool voOn = false) {
    if (!h) boot21();
    h->gal().isVoOn = voOn;
    h->control().changePage(21);
    ASSERT_TRUE(waitFor([&] { return part() == 1; }, 3000)) << h->state();
    part1At = h->now();
  }
  int part() { return pages_test::partOf(*h, "21"); }
  void toPart2() {
    ASSERT_TRUE(waitFor([&] { return takesTaps("next"); }, 4000));
    h->tap("next");
    ASSERT_EQ(part(), 2);
    part2At = h->now();
  }
  // Part 2 played to the end menu, its pops over.
  void toMenu() {
    open21();
    toPart2();
    waitUntil(part2At, 34500);
    ASSERT_DOUBLE_EQ(h->find("iCover")->alpha, 1);
  }
  // A slot's rect: in the registry under the slot's name, which its group on stage also bears.
  platform::ObjectPtr slotRect(int slot) { return h->book->plist.registry().at(slotName(slot)); }
  bool captured() { return h->book->plist.registry().count("capture") > 0; }
  double hudAlpha(const std::string& group) { return h->book->bm.groups().at(group)->alpha; }
  std::string overlay() { return h->platform.scenes->overlayName(); }
  std::size_t stashedChanges() {
    std::size_t n = 0;
    for (const auto& [key, timer] : h->gal().timerStash()) n += key.starts_with("change");
    return n;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double gate;  // ms after part 1 begins until `next` takes a tap
};

const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .gate = 1000 + kNarration},
    {.name = "narration off", .voOn = false, .gate = 0},
};

struct Page21WalkTest : Page21Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page21WalkTest, ReadsTheEndToTheMenu) {
  const WalkRow& row = GetParam();
  open21(row.voOn);
  const book::Device& d = h->book->device;

  // Part 1: the portraits come in one by one, the drum beats, `next` waits for the verse.
  EXPECT_FALSE(captured());
  if (row.gate > 0) {
    waitUntil(part1At, row.gate - 100);
    EXPECT_FALSE(takesTaps("next"));
  }
  waitUntil(part1At, row.gate + 100);
  EXPECT_TRUE(takesTaps("next"));
  waitUntil(part1At, 6500);
  EXPECT_GE(playRecords("pg21_drum").size(), 6u);
  EXPECT_TRUE(playRecords("pg21_cymbal").empty());
  int shown = 0;
  for (int slot = 1; slot <= kSlots; ++slot) shown += slotRect(slot)->alpha > 0;
  EXPECT_EQ(shown, kSlots);

  toPart2();
  h->tap("next");  // part 2 takes no further taps
  waitUntil(part2At, 600);
  EXPECT_DOUBLE_EQ(hudAlpha("_bm"), 0);
  EXPECT_DOUBLE_EQ(hudAlpha("_volNav"), 0);
  waitUntil(part2At, 2100);
  EXPECT_DOUBLE_EQ(h->find("gp.trees")->xScale, 0.8);
  EXPECT_DOUBLE_EQ(alphaOf("gp.zekos"), 0);
  EXPECT_NEAR(h->find("gp.foliage")->xScale, 0.9 * d.scale, 1e-9);

  // The slide ends at 4 s: then the capture, clear, turning sepia to 6 s.
  waitUntil(part2At, 3900);
  EXPECT_FALSE(captured());
  EXPECT_DOUBLE_EQ(alphaOf("gp.credits"), 1);
  waitUntil(part2At, 4000 + kFrame);
  auto capture = h->book->plist.registry().at("capture");
  EXPECT_EQ(capture->parent()->name, "gp.captures");
  EXPECT_EQ(capture->effect, "filter.sepia");
  EXPECT_LT(capture->alpha, 0.05);
  EXPECT_TRUE(h->find("gp.credits")->isVisible);
  EXPECT_DOUBLE_EQ(hudAlpha("_overLay"), 1);
  for (const char* corner : {"treeTR", "treeTL", "treeBR", "treeBL"}) {
    auto tree = h->find(std::string("gp.") + corner);
    EXPECT_DOUBLE_EQ(tree->alpha, 1);
    EXPECT_DOUBLE_EQ(tree->yScale, 1);
    EXPECT_DOUBLE_EQ(tree->x, std::string(corner).ends_with("R") ? d.screenWidth : 0);
  }
  EXPECT_GT(stashedChanges(), 0u);
  waitUntil(part2At, 6000 + kFrame);
  EXPECT_DOUBLE_EQ(capture->alpha, 1);
  // Everything the page stashed before is gone: the portrait cycle stands still under it.
  EXPECT_EQ(stashedChanges(), 0u);
  std::map<std::string, double> alphas;
  for (int slot = 1; slot <= kSlots; ++slot) alphas[slotName(slot)] = slotRect(slot)->alpha;
  h->wait(3000);
  for (int slot = 1; slot <= kSlots; ++slot)
    EXPECT_DOUBLE_EQ(slotRect(slot)->alpha, alphas[slotName(slot)]) << slotName(slot);

  // The credits roll for 25 s, their bottom edge reaching the top of the screen.
  waitUntil(part2At, 31000 - 500);
  EXPECT_GT(h->find("gp.credits")->contentBounds().yMax, 0);
  // Each step of the chain starts in the frame after the one before ends: a frame late each.
  constexpr double kLate = 4 * kFrame;
  waitUntil(part2At, 31000 + kLate);
  EXPECT_NEAR(h->find("gp.credits")->contentBounds().yMax, 0, 1e-6);
  EXPECT_TRUE(playRecords("pg21_pop1").empty());
  EXPECT_DOUBLE_EQ(alphaOf("iOnline"), 0);

  // The legal line, and from 32 s the menu pops in with its sounds.
  waitUntil(part2At, 32000 + kLate + kFrame);
  EXPECT_DOUBLE_EQ(alphaOf("gp.copyright"), 1);
  EXPECT_GT(alphaOf("iOnline"), 0);
  waitUntil(part2At, 32000 + kLate + 300);
  std::vector<double> popped;
  for (const char* pop : {"pg21_pop1", "pg21_pop2", "pg21_pop3"}) {
    auto played = playRecords(pop);
    ASSERT_EQ(played.size(), 1u) << pop;
    popped.push_back(played.front().time - part2At);
  }
  EXPECT_GE(popped[0], 32000);
  EXPECT_LE(popped[0], 32000 + kLate);
  EXPECT_NEAR(popped[1] - popped[0], 100, 2 * kFrame);
  EXPECT_NEAR(popped[2] - popped[0], 200, 2 * kFrame);
  waitUntil(part2At, 34300);
  for (const char* shownNow : {"iOnline", "iDiscover", "iCover", "txt_cover", "txt_discover",
                               "txt_online", "gp.nav", "gp.navTxt"}) {
    EXPECT_DOUBLE_EQ(alphaOf(shownNow), 1) << shownNow;
    EXPECT_DOUBLE_EQ(h->find(shownNow)->xScale, 1) << shownNow;
  }
  EXPECT_DOUBLE_EQ(hudAlpha("_bm"), 0);
  EXPECT_DOUBLE_EQ(hudAlpha("_volNav"), 0);

  // The beat ran out before the cymbal and the theme, which played once.
  auto cymbal = playRecords("pg21_cymbal"), theme = playRecords("pg21_theme"),
       drums = playRecords("pg21_drum");
  ASSERT_EQ(cymbal.size(), 1u);
  ASSERT_EQ(theme.size(), 1u);
  EXPECT_GT(cymbal.front().time, part2At);
  EXPECT_GE(cymbal.front().time, drums.back().time + kBeat - 2 * kFrame);
  EXPECT_LT(drums.back().time, part2At);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "21");
  EXPECT_EQ(part(), 2);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page21WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page21Test, TwelveDifferentFirstPicturesAndCyclesWithinTheirTypeAwayFromTheirRow) {
  boot21(7);
  std::set<std::vector<std::string>> orders;
  for (int visit = 0; visit < 8; ++visit) {
    SCOPED_TRACE(visit);
    open21();
    std::vector<std::string> first;
    std::map<int, bool> shown, faded;  // slots whose first picture has come in, and gone out
    for (int slot = 1; slot <= kSlots; ++slot) {
      auto rect = slotRect(slot);
      first.push_back(pictureOf(rect));
      EXPECT_DOUBLE_EQ(rect->xScale, slot == 7 || slot == 9 || slot == 12 ? -1 : 1);
    }
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 12u);
    orders.insert(first);
    // The last slot is in after 8 s; twelve seconds of cycles, looked at every frame.
    for (double t = 0; t < 12000; t += kFrame) {
      h->wait(kFrame);
      for (int slot = 1; slot <= kSlots; ++slot) {
        auto rect = slotRect(slot);
        std::string picture = pictureOf(rect);
        EXPECT_EQ(typeOf(picture), typeOf(first[slot - 1])) << slotName(slot);
        if (faded[slot] && rect->alpha > 0) {
          EXPECT_NE(picture, ownPicture(slot)) << slotName(slot);
        }
        if (rect->alpha > 0) shown[slot] = true;
        if (rect->alpha == 0 && shown[slot]) faded[slot] = true;
      }
    }
    for (int slot = 1; slot <= kSlots; ++slot) EXPECT_TRUE(faded[slot]) << slotName(slot);
    h->control().changePage("cover");
    h->wait(2000);
  }
  EXPECT_GT(orders.size(), 6u);
}

TEST_F(Page21Test, ATapWithinTheTextsFadeInLeavesItOut) {
  open21(false);
  h->wait(300);
  h->tap("next");
  ASSERT_EQ(part(), 2);
  EXPECT_LT(alphaOf("gp.text1"), 1);
  h->wait(1500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);
}

TEST_F(Page21Test, WithTextOffTheTextNeverFades) {
  boot21();
  h->gal().isTextOn = false;
  open21(false);
  h->wait(1500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  h->tap("next");
  h->wait(1000);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
}

struct RoadRow {
  std::string name;
  std::string icon;
  bool cover;              // the home page's face
  std::string faceObject;  // an object of that face
};

const RoadRow kRoadRows[] = {
    {.name = "cover", .icon = "iCover", .cover = true, .faceObject = "start"},
    {.name = "discover", .icon = "iDiscover", .cover = false, .faceObject = "btn_fguide"},
};

struct Page21RoadTest : Page21Test, testing::WithParamInterface<RoadRow> {};

TEST_P(Page21RoadTest, AnIconLeadsToItsHomeFace) {
  const RoadRow& row = GetParam();
  toMenu();
  h->gal().cover = !row.cover;
  std::size_t selects = playRecords("btn_select").size();
  h->tap(row.icon);
  // A second icon, tapped while the first is pressed, does nothing.
  h->tap(row.icon == "iCover" ? "iDiscover" : "iCover");
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "cover");
  EXPECT_EQ(book::pageIdText(h->gal().pageLast), "cover");
  EXPECT_EQ(playRecords("btn_select").size(), selects + 1);
  ASSERT_TRUE(waitFor([&] { return h->findOnScreen(row.faceObject) != nullptr; }, 5000))
      << h->state();
  EXPECT_EQ(h->gal().cover, row.cover);
  EXPECT_EQ(book::pageIdText(h->gal().pageLast), "cover");
  EXPECT_FALSE(h->find("iOnline"));
}

INSTANTIATE_TEST_SUITE_P(Roads, Page21RoadTest, testing::ValuesIn(kRoadRows), harness::rowName);

// The gate's digits typed on its key pad: key 10 types zero.
void typeCode(harness::BookHarness& h, const std::vector<int>& digits) {
  for (int digit : digits) h.tap(std::to_string(digit == 0 ? 10 : digit));
}

book::OverlayPgate* gate(harness::BookHarness& h) {
  return dynamic_cast<book::OverlayPgate*>(h.book->overlays.shown());
}

TEST_F(Page21Test, OnlineOpensOnlyTheGateAndAWrongCodeLeadsBackToTheMenu) {
  toMenu();
  h->tap("iOnline");
  double pressed = h->now();
  EXPECT_FALSE(takesTaps("iCover"));
  // The press, then the gate 200 ms later.
  waitUntil(pressed, 250 + 150);
  EXPECT_EQ(overlay(), "");
  waitUntil(pressed, 250 + 250);
  ASSERT_EQ(overlay(), "pages.overlay_pgate");
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "cover");
  h->wait(500);
  ASSERT_TRUE(gate(*h));
  auto target = gate(*h)->target();
  std::vector<int> wrong = {target[0], target[1], (target[2] + 1) % 10};
  if (wrong[2] == target[0] || wrong[2] == target[1]) wrong[2] = (wrong[2] + 1) % 10;
  typeCode(*h, wrong);
  h->wait(600);
  EXPECT_EQ(overlay(), "pages.overlay_pgate");
  h->tap("exit");
  ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 2000));
  // The icons answer again 1000 ms after the press.
  waitUntil(pressed, 250 + 1000 + kFrame);
  EXPECT_TRUE(takesTaps("iCover"));
  EXPECT_TRUE(takesTaps("iOnline"));
  EXPECT_FALSE(h->findOnScreen("vantle_card"));
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "cover");
  EXPECT_EQ(h->gal().part, book::PageArg(2));
}

TEST_F(Page21Test, TheRightCodeLeadsThroughBlackToTheStandInWhoseCloseLowersIt) {
  toMenu();
  h->tap("iOnline");
  ASSERT_TRUE(waitFor([&] { return gate(*h) != nullptr; }, 1000));
  h->wait(500);
  auto target = gate(*h)->target();
  typeCode(*h, {target[0], target[1], target[2]});
  ASSERT_TRUE(waitFor([&] { return overlay() == "pages.overlay_vantle"; }, 2000));
  EXPECT_DOUBLE_EQ(h->gal().blackScreen->alpha, 1);
  h->wait(500);
  EXPECT_DOUBLE_EQ(h->gal().blackScreen->alpha, 0);
  h->tap("vantle_close");
  ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 2000));
  EXPECT_DOUBLE_EQ(h->gal().blackScreen->alpha, 0);
  h->wait(1500);
  EXPECT_TRUE(takesTaps("iOnline"));
}

// Random taps over the gate, opened again from the menu whenever it has closed: the maker's
// overlay never shows without the gate's digits typed in order.
TEST_F(Page21Test, RandomTapsOnTheGateNeverReachTheMakersOverlay) {
  boot21(11);
  toMenu();
  const book::Device& d = h->book->device;
  auto& random = h->platform.runtime.random;
  int gates = 0;
  for (int i = 0; i < 600; ++i) {
    if (overlay().empty()) {
      if (!takesTaps("iOnline")) {
        h->wait(100);
        continue;
      }
      h->tap("iOnline");
      ++gates;
      h->wait(600);
      continue;
    }
    h->tap(random.between(0, static_cast<int>(d.screenWidth)),
           random.between(0, static_cast<int>(d.screenHeight)));
    h->wait(random.between(20, 300));
    ASSERT_NE(overlay(), "pages.overlay_vantle") << "tap " << i;
    ASSERT_EQ(book::pageIdText(h->gal().pageCur), "cover");
    ASSERT_TRUE(captured());  // page 21 stands, though read as "cover"
  }
  EXPECT_GE(gates, 2);
  EXPECT_TRUE(h->find("iOnline"));
}

TEST_F(Page21Test, LeavingInPartOneStopsTheDrumAndLaterNavOutDoesNothing) {
  open21(false);
  auto icon = h->find("iCover");
  h->wait(2500);
  h->control().changePage("cover");
  ASSERT_TRUE(waitFor([&] { return h->findOnScreen("start") != nullptr; }, 5000));
  std::size_t drums = playRecords("pg21_drum").size();
  std::size_t selects = playRecords("btn_select").size();
  h->wait(4000);
  EXPECT_EQ(playRecords("pg21_drum").size(), drums);
  EXPECT_TRUE(playRecords("pg21_cymbal").empty());
  h->platform.runtime.events.dispatch({"navOut", icon, {}});
  h->wait(1500);
  EXPECT_EQ(playRecords("btn_select").size(), selects);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "cover");
  EXPECT_EQ(overlay(), "");
}

TEST_F(Page21Test, ThePanelOpenedMidChainHoldsItAndTheChainGoesOn) {
  open21(false);
  toPart2();
  // Before the ribbon has faded out.
  h->tapObject("_bmBtn");
  h->wait(800);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  h->wait(6000);
  EXPECT_FALSE(captured());
  h->tapObject("_touchScreen");
  h->wait(300);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
  ASSERT_TRUE(waitFor([&] { return captured(); }, 4000));
  ASSERT_TRUE(waitFor([&] { return h->find("iCover")->alpha == 1; }, 40000));
  EXPECT_EQ(playRecords("pg21_theme").size(), 1u);
}

}  // namespace

namespace {

// The colour of a picture at a content point, from 0 to 255.
std::array<int, 3> colourAt(const platform::PixelImage& picture, const book::Device& d, double x,
                            double y) {
  int px = static_cast<int>(x / d.screenWidth * picture.width);
  int py = static_cast<int>(y / d.screenHeight * picture.height);
  const std::uint8_t* p =
      picture.at(std::clamp(px, 0, picture.width - 1), std::clamp(py, 0, picture.height - 1));
  return {p[0], p[1], p[2]};
}

// The picture of the closing frame holds the frame as it stood, neither the title nor the HUD's
// frame; faded in, it shows on the screen in sepia tones.
TEST(Page21RenderTest, TheCaptureHoldsTheFrameWithoutTitleOrHudFrameAndTurnsSepia) {
  // The book's own content, whose stand-in HUD frame is a border round a clear page.
  auto options = harness::headlessOptions(true);
  options.assets = pages_test::kBookAssets;
  harness::BookHarness h{options};
  h.start();
  h.gal().isVoOn = false;
  h.control().changePage(21);
  h.wait(1500);
  h.tap("next");
  ASSERT_TRUE(pages_test::waitFor(
      h, [&] { return h.book->plist.registry().count("capture") > 0; }, 4500));
  const book::Device& d = h.book->device;
  auto capture = std::dynamic_pointer_cast<platform::Image>(h.book->plist.registry().at("capture"));
  platform::Renderer& renderer = *h.platform.renderer;
  ASSERT_TRUE(capture && renderer.pixelsOf(*capture));
  // The screen drawn again as it stands, with and without the title and the HUD's frame.
  auto credits = h.find("gp.credits");
  auto hud = h.book->bm.groups().at("_overLay");
  auto drawn = [&](bool title, bool frame) {
    credits->isVisible = title;
    hud->alpha = frame ? 1 : 0;
    auto screen = renderer.captureScreen();
    credits->isVisible = true;
    hud->alpha = 1;
    return *renderer.pixelsOf(*screen);
  };
  auto bare = drawn(false, false), titled = drawn(true, false), framed = drawn(false, true);
  const platform::PixelImage picture = *renderer.pixelsOf(*capture);

  const std::vector<std::pair<double, double>> title = {
      {d.screenCenterX, d.screenCenterY - 100}, {d.screenCenterX - 300, d.screenCenterY - 150}};
  const std::vector<std::pair<double, double>> edge = {{4, d.screenHeight * 0.3},
                                                       {d.screenWidth - 4, d.screenHeight * 0.7}};
  for (const auto& [x, y] : title) {
    EXPECT_EQ(colourAt(picture, d, x, y), colourAt(bare, d, x, y)) << x << " " << y;
    EXPECT_NE(colourAt(picture, d, x, y), colourAt(titled, d, x, y)) << x << " " << y;
  }
  for (const auto& [x, y] : edge) {
    EXPECT_EQ(colourAt(picture, d, x, y), colourAt(bare, d, x, y)) << x << " " << y;
    EXPECT_NE(colourAt(picture, d, x, y), colourAt(framed, d, x, y)) << x << " " << y;
  }

  h.wait(2200);
  auto toned = renderer.captureScreen();
  ASSERT_TRUE(toned && renderer.pixelsOf(*toned));
  for (double x : {d.screenWidth * 0.2, d.screenWidth * 0.8}) {
    auto [r, g, b] = colourAt(*renderer.pixelsOf(*toned), d, x, d.screenHeight * 0.85);
    EXPECT_GE(r, g) << x;
    EXPECT_GE(g, b) << x;
    EXPECT_GT(r - b, 10) << x;
  }
}

}  // namespace
