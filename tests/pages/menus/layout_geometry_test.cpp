// Where the home page, the HUD's panel and the menus lay out their parts, on a table of
// device profiles in both languages, with the faces the book's fonts fall back to: every card,
// close control, box and line stays on the screen and within the frame it belongs to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book/test_pages.hpp"
#include "framework/overlays.hpp"
#include "harness/row_names.hpp"
#include "pages/home/page_cover.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {
namespace {

// One row of the device table: SetUp puts lang into the shared state before the cover page is
// turned to, and the other device fields go into the platform options before the harness is built.
struct LayoutProfile {
  const char* name;
  int pixelWidth, pixelHeight;
  const char* model;
  const char* lang;
};

// Each of the four screens stands here once per language, so a text that fits in one language but
// not in the other fails under its own row.
const LayoutProfile kLayoutProfiles[] = {
    {"tablet_1024x768_eng", 1024, 768, "iPad", "eng"},
    {"tablet_1024x768_reo", 1024, 768, "iPad", "reo"},
    {"tablet_2048x1536_eng", 2048, 1536, "iPad", "eng"},
    {"tablet_2048x1536_reo", 2048, 1536, "iPad", "reo"},
    {"phone_1136x640_eng", 1136, 640, "iPhone", "eng"},
    {"phone_1136x640_reo", 1136, 640, "iPhone", "reo"},
    {"phone_2436x1125_eng", 2436, 1125, "iPhone", "eng"},
    {"phone_2436x1125_reo", 2436, 1125, "iPhone", "reo"},
};

std::string show(const platform::Bounds& b) {
  return "(" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + ") to (" +
         std::to_string(b.xMax) + ", " + std::to_string(b.yMax) + ")";
}

// The slack lets rounding pass on each side by itself: against an outer xMin of 100, an inner xMin
// of 99.6 is within and 99.4 is not.
bool within(const platform::Bounds& inner, const platform::Bounds& outer) {
  constexpr double kSlack = 0.5;
  return inner.xMin >= outer.xMin - kSlack && inner.xMax <= outer.xMax + kSlack &&
         inner.yMin >= outer.yMin - kSlack && inner.yMax <= outer.yMax + kSlack;
}

// The comparisons are strict and have no slack, so boxes that only share an edge do not overlap:
// one ending at x 100 and one beginning at x 100 give false.
bool overlap(const platform::Bounds& a, const platform::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// The book's own home page and menus over its own content; every other page a test page.
class LayoutGeometryTest : public testing::TestWithParam<LayoutProfile> {
 protected:
  static platform::PlatformOptions options(const LayoutProfile& profile) {
    auto options = harness::headlessOptions();
    options.pixelWidth = profile.pixelWidth;
    options.pixelHeight = profile.pixelHeight;
    options.model = profile.model;
    options.assets = std::filesystem::path(BOOK_FIXTURES) / ".." / ".." / "assets";
    return options;
  }

  // The harness takes its platform options when it is built, so the row has to be read here and
  // not in SetUp.
  LayoutGeometryTest() : h(options(GetParam())) {}

  void SetUp() override {
    h.book->pages.clear();
    h.book->pages.add(pageModulePath("cover"), [](const EngineServices& services) {
      return std::make_unique<PageCover>(services);
    });
    testing_pages::addWholeBook(*h.book, journal);
    h.start();
    // The state is set after the start and before the change of page, so that the cover the tests
    // measure is the one turned to with this language.
    h.gal().lang = GetParam().lang;
    h.gal().firstRun = false;
    h.gal().discover = false;
    h.control().changePage(std::string("cover"));
    h.wait(100);  // the turn has begun: the settled face is the new one
    settle();
  }

  // Polls in steps of 50 ms, up to 8000 ms. While another module is current the cast gives null,
  // which counts as not settled. A failed ASSERT here leaves only this helper; the calling test
  // goes on.
  void settle() {
    auto settled = [this] {
      auto* cover = dynamic_cast<PageCover*>(h.book->pageMachine.currentModule());
      return cover && cover->settled();
    };
    for (double waited = 0; waited < 8000 && !settled(); waited += 50) h.wait(50);
    ASSERT_TRUE(settled());
  }

  const Device& device() const { return h.book->device; }
  // The screen's edges as the device gives them, in the content units that contentBounds is
  // compared with, not in the profile's pixels.
  platform::Bounds screen() const {
    const Device& d = device();
    return {d.screenLeft, d.screenTop, d.screenRight, d.screenBottom};
  }
  // A name missing from the registry, or registered with a null object, fails the test and yields
  // default bounds, so the remaining checks still run without touching a null pointer.
  platform::Bounds bounds(const std::string& name) {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    EXPECT_TRUE(it != registry.end() && it->second) << name << " is not registered";
    return it != registry.end() && it->second ? it->second->contentBounds() : platform::Bounds{};
  }
  // Takes the key without its "gp." prefix, so "group1" looks up "gp.group1".
  platform::Bounds layerBounds(const std::string& key) {
    auto layer = h.find("gp." + key);
    EXPECT_TRUE(layer) << "no layer " << key;
    return layer ? layer->contentBounds() : platform::Bounds{};
  }
  // The wait comes before the check so that the parts are measured after the entry has had 1200 ms
  // to play. Callers measure right after this returns.
  void showOverlay(const std::string& name, OverlayParams params = {}) {
    h.book->overlays.show(overlayPath(name), overlayRequest(name, std::move(params)));
    h.wait(1200);
    ASSERT_EQ(h.platform.scenes->overlayName(), overlayPath(name));
  }
  void expectOnScreen(const std::string& name) {
    EXPECT_PRED2(within, bounds(name), screen()) << name << " at " << show(bounds(name));
  }

  harness::BookHarness h;
  std::shared_ptr<testing_pages::Journal> journal = std::make_shared<testing_pages::Journal>();
};

struct CardRow {
  const char* overlay;
  const char* page;                // the gate's road out; "" for none
  std::vector<const char*> parts;  // the card, its close control and what stands on it
};

const CardRow kCards[] = {
    {"lang", "", {"bg_paper", "frame2", "btn_rtn", "txt_en2", "txt_mi2"}},
    {"pgate", "vantle", {"box", "instr", "exit", "delete", "instruct"}},
    {"discover", "", {"bg_paper", "frame2", "btn_rtn", "instruct_ol", "_outer"}},
};

// All cards run through one harness, one after another. SCOPED_TRACE adds the overlay's name to a
// failure, since part names such as "bg_paper" occur on more than one card.
TEST_P(LayoutGeometryTest, EveryCardAndItsCloseControlStayWholeOnScreen) {
  for (const CardRow& card : kCards) {
    SCOPED_TRACE(card.overlay);
    OverlayParams params;
    // An empty string starts with its terminating zero, which reads as false, so params.page then
    // keeps its default.
    if (*card.page) params.page = card.page;
    showOverlay(card.overlay, params);
    for (const char* part : card.parts) expectOnScreen(part);
    // The card is taken down and given a second to go, so that the next one opens on its own and
    // shared part names are not looked up while the old card is leaving.
    h.book->overlays.hide(0);
    h.wait(1000);
  }
}

TEST_P(LayoutGeometryTest, TheGatesTextsStayOnTheirBannerAndCard) {
  showOverlay("pgate", {.page = "vantle"});
  const platform::Bounds banner = bounds("instr"), card = bounds("box");
  EXPECT_PRED2(within, bounds("instruct"), banner) << show(bounds("instruct"));
  // Only the left and right edges of this message are held to the card, and without the slack that
  // within allows.
  platform::Bounds message = bounds("tryTxt");
  EXPECT_GE(message.xMin, card.xMin) << show(message);
  EXPECT_LE(message.xMax, card.xMax) << show(message);
}

// Each label of the panel's menus stays inside the panel's strip and clear of every icon.
TEST_P(LayoutGeometryTest, PanelLabelsKeepToTheirStripAndClearOfTheIcons) {
  struct Menu {
    PageId page;
    std::vector<const char*> icons, labels;
  };
  // The panel carries different icons on the cover and on a numbered page, so page 3 stands for
  // the second menu.
  const Menu menus[] = {
      {std::string("cover"),
       {"discover", "vantle", "lang", "credits", "help"},
       {"_discoverTxt", "_parentsTxt", "_langTxt", "_creditsTxt", "_helpTxt"}},
      {3,
       {"_pages", "_text", "_read", "_frontCover", "_discover"},
       {"_pagesTxt", "_textTxt", "_readTxt", "_frontCoverTxt", "_discover_txt"}},
  };
  for (const Menu& menu : menus) {
    SCOPED_TRACE(pageIdText(menu.page));
    // SetUp ends on the cover, so the first menu needs no turn; only the second changes the page
    // and waits.
    if (menu.page != h.gal().pageCur) {
      h.control().changePage(menu.page);
      h.wait(1500);
    }
    const platform::Bounds strip = bounds("_navBck");
    for (const char* label : menu.labels) {
      const platform::Bounds text = bounds(label);
      EXPECT_PRED2(within, text, strip) << label << " at " << show(text);
      // within alone would let a label be slightly wider than its strip: 0.4 units over on both
      // sides passes there but fails here.
      EXPECT_LT(text.width(), strip.width()) << label << " fills its strip";
      // Each label is held against all five icons and not just its own, because a long text can
      // reach a neighbour's icon.
      for (const char* icon : menu.icons)
        EXPECT_FALSE(overlap(text, bounds(icon))) << label << " runs into " << icon;
    }
    for (const char* icon : menu.icons)
      EXPECT_PRED2(within, bounds(icon), strip) << icon << " at " << show(bounds(icon));
  }
}

// The ribbon lies over the sheet, so an icon can be whole on the screen and still be covered; both
// are checked.
TEST_P(LayoutGeometryTest, HelpSheetsRibbonLeavesItsIconsClear) {
  showOverlay("help");
  const platform::Bounds ribbon = bounds("bmclr_1");
  for (const char* icon : {"icon_text", "icon_read", "icon_pages", "icon_parents", "icon_lang"}) {
    expectOnScreen(icon);
    EXPECT_FALSE(overlap(bounds(icon), ribbon)) << icon << " lies under the ribbon";
  }
}

// Only the sides are held to the screen, since the column is taller than the screen and scrolls.
// Downwards, each group is compared with the one before it.
TEST_P(LayoutGeometryTest, CreditGroupsStayApartAndOnScreen) {
  showOverlay("credits");
  platform::Bounds previous = layerBounds("group1");
  EXPECT_GE(previous.xMin, device().screenLeft) << show(previous);
  EXPECT_LE(previous.xMax, device().screenRight) << show(previous);
  for (int i = 2; i <= 7; ++i) {
    const platform::Bounds group = layerBounds("group" + std::to_string(i));
    EXPECT_GE(group.xMin, device().screenLeft) << "group" << i << " at " << show(group);
    EXPECT_LE(group.xMax, device().screenRight) << "group" << i << " at " << show(group);
    // y grows downwards. With the previous group ending at 400, this one may begin at 399.5 or
    // lower down, but not at 399.
    EXPECT_LE(previous.yMax, group.yMin + 0.5) << "group" << i << " runs into the one before";
    previous = group;
  }
  // The columns of one group stand side by side without touching.
  EXPECT_FALSE(overlap(bounds("crew1_c"), bounds("crew2_c")));
  EXPECT_FALSE(overlap(bounds("crew3_c"), bounds("kesta_c")));
  EXPECT_FALSE(overlap(bounds("kesta_c"), bounds("lomvar_c")));
}

// The guard strip's top edge is the limit, with no slack: a line whose yMax is greater than the
// strip's yMin reaches into it.
TEST_P(LayoutGeometryTest, CoverNamesStandAboveTheGuardStrip) {
  const platform::Bounds guard = bounds("guard");
  for (const char* line : {"written_txt", "pirrel_txt", "illy_txt", "brugo_txt"}) {
    expectOnScreen(line);
    EXPECT_LE(bounds(line).yMax, guard.yMin) << line << " straddles the guard strip";
  }
  EXPECT_FALSE(overlap(bounds("written_txt"), bounds("illy_txt")));
  EXPECT_FALSE(overlap(bounds("pirrel_txt"), bounds("brugo_txt")));
}

TEST_P(LayoutGeometryTest, DiscoverFacesBoxesStayWholeOnScreen) {
  // This flag chooses the face the home page shows. It must be false before the turn, which goes
  // to the same page again to bring up the discover face.
  h.gal().cover = false;
  h.control().changePage(std::string("cover"));
  h.wait(100);
  settle();
  // Each box's button covers the box itself.
  const std::vector<std::string> boxes{"btn_interact", "btn_fguide", "btn_game", "btn_12ways"};
  for (const auto& box : boxes) {
    expectOnScreen(box);
    for (const auto& other : boxes) {
      if (other != box) {
        EXPECT_FALSE(overlap(bounds(box), bounds(other))) << box << ", " << other;
      }
    }
  }
}

// Runs each of the seven tests above on all eight profiles, 56 in all, with a new harness each
// time.
INSTANTIATE_TEST_SUITE_P(Profiles, LayoutGeometryTest, testing::ValuesIn(kLayoutProfiles),
                         harness::rowName);

}  // namespace
}  // namespace book
