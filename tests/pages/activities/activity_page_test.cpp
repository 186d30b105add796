// The activity form: the counting step of the four discover tasks and the ribbon's way back to
// the discover face, on activities that stand in for the book's four.
#include "pages/activities/activity_page.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/page_rig.hpp"

namespace {

using book::PageId;
using pages_test::optionsFor;

constexpr double kFrame = platform::Runtime::kFrameMs;

// An activity of the form with a backdrop and the field guide's bookmark request; `countTask`
// is the form's own.
class ActivityFormProbe : public book::ActivityPage {
 public:
  ActivityFormProbe(const book::EngineServices& services, int task)
      : ActivityPage(services, task) {}
  int builds = 0;

 protected:
  void build() override {
    ++builds;
    buildStage({{.gen = "rect",
                 .name = "activityProbeBg",
                 .group = "bg",
                 .x = screenCenterX,
                 .y = screenCenterY,
                 .w = screenWidth,
                 .h = screenHeight,
                 .fill = {0.2, 0.4, 0.2}}});
  }
  void setup() override {
    sendBookmark({.dispatch = "quit", .tAlpha = 0, .showFrame = 0});
    listenForQuit();
  }
};

const char* const kActivities[] = {"interact", "fguide", "game", "12ways"};

// The whole book with the four activities standing in for the book's own.
struct ActivityFormTest : testing::Test {
  harness::BookHarness h{optionsFor(pages_test::kBookAssets)};

  void SetUp() override {
    for (int task = 1; task <= 4; ++task)
      h.book->pages.add(book::pageModulePath(kActivities[task - 1]),
                        [task](const book::EngineServices& services) {
                          return std::make_unique<ActivityFormProbe>(services, task);
                        });
    h.start();
    ASSERT_TRUE(homeSettled());
  }

  book::PageCover* home() {
    return dynamic_cast<book::PageCover*>(h.book->pageMachine.currentModule());
  }
  ActivityFormProbe* activity() {
    return dynamic_cast<ActivityFormProbe*>(h.book->pageMachine.currentModule());
  }
  bool homeSettled() {
    return pages_test::waitFor(
        h, [this] { return home() && home()->settled(); }, 10000);
  }
  // Turns onto the activity and waits for its setup, which builds its HUD.
  void open(const std::string& id) {
    h.control().changePage(std::string(id));
    ASSERT_TRUE(pages_test::waitFor(
        h, [&] { return activity() && h.book->bm.current() && h.find("_bmBtn"); }, 3000))
        << h.state();
  }
  void count(const std::string& key) { activity()->countTask(key); }
  std::string tasks() {
    const std::string line = h.state();
    return line.substr(line.find(" tasks=") + 7);
  }
};

struct CountRow {
  std::string name;
  int task;
  std::vector<std::string> keys;
  int current;
  std::string tasks;  // the state line's counts afterwards
  bool named;         // a key outside the task's units is named on the diagnostic output
};

const CountRow kCountRows[] = {
    {.name = "entry 3 twice",
     .task = 2,
     .keys = {"3", "3"},
     .current = 1,
     .tasks = "0/3,1/7,0/3,0/12",
     .named = false},
    {.name = "every entry once",
     .task = 2,
     .keys = {"1", "2", "3", "4", "5", "6", "7"},
     .current = 7,
     .tasks = "0/3,7/7,0/3,0/12",
     .named = false},
    {.name = "the bird's three units, the drag again",
     .task = 1,
     .keys = {"_drag", "_keyboard", "_voice", "_drag"},
     .current = 3,
     .tasks = "3/3,0/7,0/3,0/12",
     .named = false},
    {.name = "two modes, one twice",
     .task = 3,
     .keys = {"pm", "fp", "pm"},
     .current = 2,
     .tasks = "0/3,0/7,2/3,0/12",
     .named = false},
    {.name = "game mode unset",
     .task = 3,
     .keys = {""},
     .current = 0,
     .tasks = "0/3,0/7,0/3,0/12",
     .named = true},
    {.name = "slide13 after slide12",
     .task = 4,
     .keys = {"slide12", "slide13"},
     .current = 1,
     .tasks = "0/3,0/7,0/3,1/12",
     .named = true},
    {.name = "an entry number past the seventh",
     .task = 2,
     .keys = {"8"},
     .current = 0,
     .tasks = "0/3,0/7,0/3,0/12",
     .named = true},
    {.name = "another task's unit",
     .task = 2,
     .keys = {"pm"},
     .current = 0,
     .tasks = "0/3,0/7,0/3,0/12",
     .named = true},
};

struct ActivityCountTest : ActivityFormTest, testing::WithParamInterface<CountRow> {};

TEST_P(ActivityCountTest, EachUnitCountsOnceAndNoOtherKeyCounts) {
  const CountRow& row = GetParam();
  open(kActivities[row.task - 1]);
  for (const auto& key : row.keys) count(key);
  const auto& record = h.gal().zekoTasks[static_cast<std::size_t>(row.task - 1)];
  EXPECT_EQ(record.current, row.current);
  EXPECT_LE(record.current, record.total);
  EXPECT_FALSE(record.done);
  EXPECT_EQ(tasks(), row.tasks);
  EXPECT_EQ(h.platform.log.count("countTask: "), row.named ? 1 : 0);
  EXPECT_EQ(h.gal().taskFlags.size(), static_cast<std::size_t>(row.current));
  if (row.named) {
    const std::string flag = "part" + std::to_string(row.task) + row.keys.back();
    EXPECT_EQ(h.platform.log.count("countTask: " + flag + " is no unit of task"), 1);
    EXPECT_FALSE(h.gal().taskFlags.count(flag));
  }
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityCountTest, testing::ValuesIn(kCountRows),
                         harness::rowName);

struct KeepRow {
  std::string name;
  int task;
  std::string key;
  std::string tasks;
};

const KeepRow kKeepRows[] = {
    {.name = "interact", .task = 1, .key = "_keyboard", .tasks = "1/3,0/7,0/3,0/12"},
    {.name = "fguide", .task = 2, .key = "3", .tasks = "0/3,1/7,0/3,0/12"},
    {.name = "game", .task = 3, .key = "bc", .tasks = "0/3,0/7,1/3,0/12"},
    {.name = "12ways", .task = 4, .key = "slide5", .tasks = "0/3,0/7,0/3,1/12"},
};

struct ActivityKeepTest : ActivityFormTest, testing::WithParamInterface<KeepRow> {};

// Counts live in gal for the whole run: leaving, reloading the page on an app resume and the
// language change's reload of the home page keep them, and the unit still counts once.
TEST_P(ActivityKeepTest, CountsOutliveLeavingResumeAndLanguageChange) {
  const KeepRow& row = GetParam();
  open(row.name);
  count(row.key);
  EXPECT_EQ(tasks(), row.tasks);

  h.system().resume();  // the current page is built again
  ASSERT_TRUE(pages_test::waitFor(
      h, [this] { return activity() && activity()->builds == 2; }, 3000));
  h.wait(500);
  EXPECT_EQ(tasks(), row.tasks);
  count(row.key);
  EXPECT_EQ(tasks(), row.tasks);

  h.gal().cover = false;
  h.control().changePage(std::string("cover"));
  ASSERT_TRUE(homeSettled());
  EXPECT_EQ(tasks(), row.tasks);
  // The HUD's language switch, as a tap on it on the cover face sends it.
  h.platform.runtime.events.dispatch({.name = "lang_tap", .target = h.find("btn_mi")});
  h.wait(100);
  ASSERT_TRUE(homeSettled());
  EXPECT_EQ(h.gal().lang, "reo");
  EXPECT_EQ(tasks(), row.tasks);

  open(row.name);
  count(row.key);
  EXPECT_EQ(tasks(), row.tasks);
  EXPECT_EQ(h.gal().zekoTasks[static_cast<std::size_t>(row.task - 1)].current, 1);
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityKeepTest, testing::ValuesIn(kKeepRows),
                         harness::rowName);

struct RibbonRow {
  std::string name;
};

const RibbonRow kRibbonRows[] = {{"fguide"}, {"12ways"}, {"interact"}};

struct ActivityRibbonTest : ActivityFormTest, testing::WithParamInterface<RibbonRow> {};

// The ribbon plays "btn_bm", bounces for half a second and sends "quit"; the activity turns to
// the discover face and leaves `pageLast` as it was. The panel never opens and the book never
// pauses.
TEST_P(ActivityRibbonTest, RibbonLeadsToTheDiscoverFace) {
  h.gal().pageLast = PageId(5);
  open(GetParam().name);
  std::vector<double> quits;
  h.platform.runtime.events.addListener(
      "quit", [&](const platform::Event&) { quits.push_back(h.now()); }, this);

  const auto played = h.mixer().size();
  h.tapObject("_bmBtn");
  const double tapped = h.now();
  bool panelSeen = false, pausedSeen = false;
  const bool arrived = pages_test::waitFor(
      h,
      [&] {
        panelSeen = panelSeen || h.book->bm.panel() != book::Bm::Panel::Closed;
        pausedSeen = pausedSeen || h.gal().isPaused;
        return home() && home()->settled();
      },
      8000);
  h.platform.runtime.events.removeOwner(this);
  ASSERT_TRUE(arrived) << h.state();

  std::vector<std::string> sounds;
  for (auto it = h.mixer().begin() + static_cast<std::ptrdiff_t>(played); it != h.mixer().end();
       ++it)
    if (it->what == "play" && it->time <= tapped + kFrame) sounds.push_back(it->sound);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NE(sounds[0].find("btn_bm"), std::string::npos);
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_NEAR(quits[0] - tapped, 500, kFrame + 1);
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "custom");
  EXPECT_FALSE(h.gal().cover);
  EXPECT_TRUE(h.find("btn_fguide"));  // the discover face
  EXPECT_EQ(h.gal().pageLast, PageId(5));
  EXPECT_FALSE(panelSeen);
  EXPECT_FALSE(pausedSeen);

  // The activity's "quit" ended with its visit: on the home page it turns nowhere.
  const std::string scene = h.platform.scenes->currentName();
  h.platform.runtime.events.dispatch({.name = "quit"});
  h.wait(1500);
  EXPECT_EQ(h.platform.scenes->currentName(), scene);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityRibbonTest, testing::ValuesIn(kRibbonRows),
                         harness::rowName);

TEST_F(ActivityFormTest, ActivityGetsNoHudOfThePageMachine) {
  h.control().changePage(std::string("fguide"));
  ASSERT_TRUE(pages_test::waitFor(
      h, [this] { return activity() != nullptr; }, 3000));
  // Built, before its setup: the page machine built no HUD for it.
  EXPECT_FALSE(h.book->bm.current());
  ASSERT_TRUE(pages_test::waitFor(
      h, [this] { return h.book->bm.current().has_value(); }, 3000));
  EXPECT_EQ(h.book->bm.ribbonEvent(), std::optional<std::string>("quit"));
}

}  // namespace
