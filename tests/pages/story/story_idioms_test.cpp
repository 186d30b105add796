/*
 * Runs the building blocks of a story page (narration, text fades, taps, flights, animation
 * chains, swaps and scene pieces) on a real page inside a booted book. A test hands `open` a
 * function that fills in the page's stage list and parts; it runs when the turn makes the page,
 * before the page builds itself from them. The test then calls a building block directly or starts
 * a part, lets time pass, and reads the outcome from layers, animation names, the mixer's record
 * and the log. The skeleton waits as page 2 for tests that turn away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"
#include "pages/story/page_template.hpp"
#include "pages/story/story_page.hpp"

namespace {

using pages_test::ContentFolder;
using pages_test::optionsFor;

constexpr double kTurn = 1500;  // a turn to a page and its setup are over within this time
// Deadlines below often get a frame of slack, because waiting steps through time in frames.
constexpr double kFrame = platform::Runtime::kFrameMs;

// A skeleton written for these tests: a few half-second animations, one with an event.
const char* kBirdSkeleton = R"({
  "skeleton": {"spine": "3.7", "width": 40, "height": 40},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "length": 20}],
  "events": {"beat": {}},
  "animations": {
    "a": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}]}}},
    "b": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20}]}},
          "events": [{"time": 0.1, "name": "beat"}, {"time": 0.3, "name": "beat"}]},
    "c": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}]}}},
    "takeOff": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 5}]}},
                "events": [{"time": 0.2, "name": "beat"}]},
    "fly": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 5}]}}},
    "pose1_loop1": {"bones": {"body": {"rotate": [{"time": 0, "angle": 1}, {"time": 0.5, "angle": 1}]}}},
    "pose1_loop2": {"bones": {"body": {"rotate": [{"time": 0, "angle": 2}, {"time": 0.5, "angle": 2}]}}},
    "pose1_loop3": {"bones": {"body": {"rotate": [{"time": 0, "angle": 3}, {"time": 0.5, "angle": 3}]}}},
    "pose1_loop4": {"bones": {"body": {"rotate": [{"time": 0, "angle": 4}, {"time": 0.5, "angle": 4}]}}}
  }
})";

// A story page whose lists and parts the test gives, with the idioms open to the test.
class IdiomPage : public book::StoryPage {
 public:
  explicit IdiomPage(const book::EngineServices& services) : StoryPage(services, 1) {}

  // Called once, in `build`. It is given the page, so that a list can use the page's own makers
  // such as `textLayer` or `fullScreenButton`. Left empty, the page has an empty stage.
  std::function<book::StageList(IdiomPage&)> list;
  // Become the page's parts in this order; each call of `partPlay` runs the next.
  std::vector<std::function<void(IdiomPage&)>> parts;
  std::function<void(IdiomPage&)> onSetup;

  // Starts no part by itself, so a test can set the reader's switches between the turn and its own
  // `partPlay`.
  void setup() override {
    if (onSetup) onSetup(*this);
  }

  using StoryPage::animationChain;
  using StoryPage::cancelAll;
  using StoryPage::cloudDrift;
  using StoryPage::control;
  using StoryPage::coverLayer;
  using StoryPage::enable;
  using StoryPage::flyAway;
  using StoryPage::forestLight;
  using StoryPage::fullScreenButton;
  using StoryPage::group;
  using StoryPage::idleLoop;
  using StoryPage::layer;
  using StoryPage::moveInto;
  using StoryPage::narrate;
  using StoryPage::nightCalls;
  using StoryPage::nightStars;
  using StoryPage::object;
  using StoryPage::onceAtEventOrEnd;
  using StoryPage::removeFrame;
  using StoryPage::removeLayer;
  using StoryPage::s;
  using StoryPage::screenCenterX;
  using StoryPage::screenCenterY;
  using StoryPage::screenWidth;
  using StoryPage::spine;
  using StoryPage::stageSwap;
  using StoryPage::tapResponse;
  using StoryPage::textIn;
  using StoryPage::textLayer;
  using StoryPage::textOut;
  using StoryPage::textSwap;
  using StoryPage::turnOnce;
  using VisitScope::root;

 protected:
  void build() override {
    // Read here and not later: a list given after the page is built has no effect.
    stages["setup"] = list ? list(*this) : book::StageList{};
    buildStage("setup");
    // `run` is captured by value, so the part keeps a function of its own and does not depend on
    // the loop variable.
    for (const auto& run : parts) part.push_back([this, run] { run(*this); });
  }
};

// The book over a content folder of its own with the idiom page as page 1 and the page
// skeleton as page 2.
struct IdiomTest : testing::Test {
  // Declared before the book and so destroyed after it, which keeps the files in place for as long
  // as the book lives.
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;
  IdiomPage* page = nullptr;

  // Written before `open` boots a book over the folder. The temporary stream closes at the end of
  // the statement, so the file is complete by then.
  IdiomTest() { std::ofstream(content.path() / "spineData" / "idiom_bird.json") << kBirdSkeleton; }

  // `arrange` is copied into the factory and runs during the turn, not at this call. Locals that a
  // test captures by reference must outlive whatever still uses them: parts, callbacks and chains
  // run long after `open` has returned.
  void open(std::function<void(IdiomPage&)> arrange) {
    h = std::make_unique<harness::BookHarness>(optionsFor(content.path()));
    h->book->pages.add(book::pageModulePath("1"), [this, arrange](const book::EngineServices& s) {
      auto made = std::make_unique<IdiomPage>(s);
      // The book owns the page; the fixture keeps a plain pointer, set before `arrange` runs.
      page = made.get();
      arrange(*made);
      return made;
    });
    h->book->pages.add(book::pageModulePath("2"), [](const book::EngineServices& s) {
      return std::make_unique<book::PageTemplate>(s, 2);
    });
    h->start();
    h->control().changePage(1);
    h->wait(kTurn);
  }
  // The name of the animation on a track, or an empty string when there is no skeleton, no state
  // or nothing on the track, so a comparison fails instead of the test crashing.
  std::string playing(const std::string& name, int track = 0) {
    auto* bird = page->spine(name);
    if (!bird || !bird->state || !bird->state->current(track)) return "";
    return bird->state->current(track)->name();
  }
  // Counts whole lines that match exactly, whereas `plays` accepts any sound path containing the
  // given text.
  int logged(const std::string& line) const {
    return static_cast<int>(std::count(h->log().begin(), h->log().end(), line));
  }
  int plays(const std::string& sound) const {
    return static_cast<int>(std::count_if(h->mixer().begin(), h->mixer().end(), [&](const auto& r) {
      return r.what == "play" && r.sound.find(sound) != std::string::npos;
    }));
  }
};

// A record for the test skeleton in the layer `birds`. No tag is set; the idle loop test adds its
// own.
book::StageRecord bird(const std::string& name, double x = 500, double y = 500) {
  return {.gen = "spine", .name = name, .group = "birds", .x = x, .y = y, .data = "idiom_bird"};
}

// ---- Narration

struct NarrationRow {
  std::string name;
  bool voOn;
  // Left out of a row, both are 0. With voice on, `waitOn` counts from the narration's end: 1000 +
  // 2000 + 2000 = 5000 in the last row. With voice off, `waitOff` counts from the part's start,
  // without the delay: 3000 opens at 3000.
  double waitOff, waitOn;
  // -1 leaves out the check that the button is still closed, for the row whose gate opens at once.
  double closedUntil, openBy;  // ms after the part began
};

// The narration starts after 1000 ms and lasts 2000 ms.
const NarrationRow kNarrationRows[] = {
    {.name = "gate", .voOn = true, .closedUntil = 2900, .openBy = 3000 + kFrame},
    {.name = "gate narration off", .voOn = false, .closedUntil = -1, .openBy = 0},
    {.name = "wait on after the end",
     .voOn = true,
     .waitOff = 3000,
     .waitOn = 1,
     .closedUntil = 3000,
     .openBy = 3000 + 3 * kFrame},
    {.name = "wait off",
     .voOn = false,
     .waitOff = 3000,
     .waitOn = 1,
     .closedUntil = 2900,
     .openBy = 3000 + kFrame},
    {.name = "fixed delay",
     .voOn = true,
     .waitOff = 2000,
     .waitOn = 2000,
     .closedUntil = 4900,
     .openBy = 5000 + kFrame},
};

struct NarrationTest : IdiomTest, testing::WithParamInterface<NarrationRow> {};

TEST_P(NarrationTest, TargetComesOnAfterItsWait) {
  const NarrationRow& row = GetParam();
  // The narration's length decides when the gate opens, so the file is in place before the book
  // boots.
  content.writeNarration("eng_1_1", 2000);
  int also = 0;
  double began = 0;
  open([&](IdiomPage& p) {
    p.list = [](IdiomPage& pg) { return book::StageList{pg.fullScreenButton("btn", "tapped")}; };
    p.parts = {[&, row](IdiomPage& pg) {
      // The clock is read inside the part, so the row's times count from the part and not from the
      // call that asks for it.
      began = pg.s.platform.runtime.now();
      // Off before `narrate`, which may switch the button on at once.
      pg.enable(pg.object("btn"), false);
      pg.narrate({.delay = 1000,
                  .target = pg.object("btn"),
                  .waitOff = row.waitOff,
                  .waitOn = row.waitOn,
                  .also = [&also] { ++also; }});
    }};
  });
  // The switch is set with the page standing and no part begun, so `narrate` meets the row's value
  // from the start.
  h->gal().isVoOn = row.voOn;
  h->control().partPlay();
  auto on = [this] { return h->find("btn")->hasTouchListener(); };
  if (row.closedUntil >= 0) {
    h->wait(began + row.closedUntil - h->now());
    EXPECT_FALSE(on());
  }
  // The clock may have passed the deadline already, as with an `openBy` of 0, and the wait must
  // not be negative.
  h->wait(std::max(0.0, began + row.openBy - h->now()));
  EXPECT_TRUE(on());
  // Five more seconds would show a second run of the gate's extra step.
  h->wait(5000);
  EXPECT_EQ(also, 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, NarrationTest, testing::ValuesIn(kNarrationRows), harness::rowName);

// ---- Text

struct TextTest : IdiomTest {
  void openText(bool textOn) {
    // The rect `top` comes last in the list and so lies above both text layers. Without it layer 2
    // would be last from the start, and `onTop` could not tell a raised layer from an untouched
    // one.
    open([](IdiomPage& p) {
      p.list = [](IdiomPage& pg) {
        return book::StageList{pg.textLayer(1),
                               pg.textLayer(2),
                               {.gen = "rect", .name = "top", .group = "top", .w = 10, .h = 10}};
      };
    });
    h->gal().isTextOn = textOn;
  }
  double alpha(int m) { return page->layer("text" + std::to_string(m))->alpha; }
  // Last among its parent's children means drawn over its siblings.
  bool onTop(int m) {
    return page->layer("text" + std::to_string(m))->parent()->children().back() ==
           page->layer("text" + std::to_string(m));
  }
};

TEST_F(TextTest, SwapCancelsAFadeInOfTheOutgoingLayerStillRunning) {
  openText(true);
  // Delays and fades here are in seconds, the harness's waits in milliseconds. This fade-in is due
  // to start at 3 s.
  page->textIn({.part = 1, .delay = 3});
  h->wait(500);
  page->textSwap({.from = 1, .to = 2});
  // Long enough for the old fade-in, if it still lived, to have brought layer 1 back to full alpha
  // beside layer 2.
  h->wait(5000);
  EXPECT_NEAR(alpha(1), 0, 1e-9);
  EXPECT_NEAR(alpha(2), 1, 1e-9);
}

TEST_F(TextTest, SwapRaisesTheIncomingLayerOnlyWhenAsked) {
  openText(true);
  page->textSwap({.from = 1, .to = 2});
  // Covers one second of fade-out and one of fade-in.
  h->wait(2100);
  EXPECT_FALSE(onTop(2));
  // Layer 1 ended at 0 after the first swap, so what it shows from here on comes from this swap
  // alone.
  page->textSwap({.from = 2, .to = 1, .inDelay = 1, .raise = true});
  h->wait(1100);
  EXPECT_TRUE(onTop(1));
  // 1900 ms after the request: the fade-out took the first second and the added wait lasts until
  // 2000.
  h->wait(800);
  EXPECT_LT(alpha(1), 0.01);  // its fade-in waits a second after the fade-out
  // At 3200 ms the fade-in, which runs from 2000 to 3000, is over.
  h->wait(1300);
  EXPECT_NEAR(alpha(1), 1, 1e-9);
}

struct TextOffRow {
  std::string name;
  bool always;
  // Expected of both layers: 0.01 when nothing ran, 0 when the fade-out did.
  double outgoing;
};

const TextOffRow kTextOffRows[] = {
    {.name = "stays", .always = false, .outgoing = 0.01},
    {.name = "out whatever the switch", .always = true, .outgoing = 0},
};

struct TextOffTest : TextTest, testing::WithParamInterface<TextOffRow> {};

TEST_P(TextOffTest, WithTextOffOnlyAFadeOutAskedForAlwaysRuns) {
  openText(false);
  // With text off layer 2 is not brought in, so it keeps 0.01 until the `textOut` below either
  // fades it to 0 or leaves it alone. That is why one expected value serves both layers.
  page->textSwap({.from = 1, .to = 2, .outAlways = GetParam().always});
  page->textOut({.part = 2, .always = GetParam().always});
  h->wait(3000);
  EXPECT_NEAR(alpha(1), GetParam().outgoing, 1e-9);
  EXPECT_NEAR(alpha(2), GetParam().outgoing, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Text, TextOffTest, testing::ValuesIn(kTextOffRows), harness::rowName);

// ---- Tap response

TEST_F(IdiomTest, TapResponseWithoutASoundPlaysAndNamesNothing) {
  for (const char* file : {"btn_clicks.wav", "btn_select.wav"}) content.writeSound(file, 200);
  open([](IdiomPage& p) {
    p.list = [](IdiomPage& pg) {
      // `loud` is listed after the full-screen `quiet` and so lies over it, with its own tap area.
      return book::StageList{
          pg.fullScreenButton(
              "quiet",
              [&pg](const book::TapRecord& tap) { pg.tapResponse(tap.target, {.sound = {}}); }),
          {.gen = "button",
           .name = "loud",
           .group = "loud",
           .dispatch =
               [&pg](const book::TapRecord& tap) {
                 pg.tapResponse(
                     tap.target,
                     {.sound = {.sync = {{.name = "btn_clicks"}, {.name = "btn_select"}}}});
               },
           .x = 1000,
           .y = 900,
           .w = 100,
           .h = 100}};
    };
  });
  // Sizes before the tap, so that whatever booting and the turn have logged or played does not
  // count.
  const auto logBefore = h->log().size();
  const auto mixerBefore = h->mixer().size();
  h->tap("quiet");
  h->wait(100);
  for (auto i = logBefore; i < h->log().size(); ++i)
    EXPECT_EQ(h->log()[i].find("SOUND"), std::string::npos) << h->log()[i];
  // An equal size rules out every kind of mixer record, a stop as much as a play.
  EXPECT_EQ(h->mixer().size(), mixerBefore);
  // The response takes the target's touch away even when it has no sound to play.
  EXPECT_FALSE(h->find("quiet")->hasTouchListener());
  // The same call with two sounds, which shows that the silence above came from the empty sound
  // and not from missing files.
  h->tap("loud");
  h->wait(100);

  EXPECT_EQ(plays("btn_clicks"), 1);
  EXPECT_EQ(plays("btn_select"), 1);
}

// ---- Fly-away

struct FlightRow {
  std::string name;
  std::string data;  // the skeleton file; a missing one stands in without events
  double leavesBy;   // ms after the request when the flight has begun
};

const FlightRow kFlightRows[] = {
    {.name = "at the first event", .data = "idiom_bird", .leavesBy = 250},
    {.name = "at the end without events", .data = "no_such_bird", .leavesBy = 1050},
};

struct FlyAwayTest : IdiomTest, testing::WithParamInterface<FlightRow> {};

TEST_P(FlyAwayTest, BirdLeavesForAContentPointAndItsStepsRunOnce) {
  int flights = 0, gone = 0;
  open([&](IdiomPage& p) {
    // The file name is copied into the lambda, because the list is made later, during the turn.
    p.list = [data = GetParam().data](IdiomPage&) {
      // The layer is shifted and scaled, so that a layer's coordinates and content coordinates are
      // not the same thing.
      return book::StageList{{.group = "birds", .gX = 100, .gScale = 2},
                             {.gen = "spine", .name = "zeko1", .x = 10, .y = 10, .data = data}};
    };
  });
  auto holder = h->find("zeko1");
  const double startX = holder->x;
  page->flyAway({.bird = "zeko1",
                 .sound = {.name = "btn_clicks"},
                 .x = -300,
                 .y = 300,
                 .contentTarget = true,
                 .onFlight = [&flights] { ++flights; },
                 .gone = [&gone] { ++gone; }});
  h->wait(GetParam().leavesBy - 100);
  EXPECT_EQ(flights, 0);
  EXPECT_EQ(holder->x, startX);
  // Just past the deadline: the flight's step has run and its sound was played once.
  h->wait(100 + kFrame);
  EXPECT_EQ(flights, 1);
  EXPECT_EQ(plays("btn_clicks"), 1);
  // Time for the flight to end, and for a second event or end to start another one if it could.
  h->wait(1200);
  // The bird's x and y are in its parent's coordinates, while the request named a content point,
  // so the end position is converted before it is compared.
  const platform::Point at = holder->parent()->localToContent({holder->x, holder->y});
  EXPECT_NEAR(at.x, -300, 1e-6);
  EXPECT_NEAR(at.y, 300, 1e-6);
  EXPECT_EQ(flights, 1);
  EXPECT_EQ(gone, 1);
}

INSTANTIATE_TEST_SUITE_P(Flights, FlyAwayTest, testing::ValuesIn(kFlightRows), harness::rowName);

// ---- Animation chains, once at an event or the end, the latched page turn

TEST_F(IdiomTest, ChainInOrderMovesOnAtEachCompletionUntilItsFlag) {
  // Captured by reference, so the chain sees the change made further down.
  bool stop = false;
  open([](IdiomPage& p) { p.list = [](IdiomPage&) { return book::StageList{bird("zeko1")}; }; });
  page->animationChain(
      {.skeleton = "zeko1", .first = "c", .next = {"a", "b"}, .random = false, .until = [&stop] {
         return stop;
       }});
  std::vector<std::string> seen;
  // The animations last 500 ms, so each sample finds the next one: `first` once, then the `next`
  // list from its start again and again.
  for (int i = 0; i < 5; ++i) {
    seen.push_back(playing("zeko1"));
    h->wait(500);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "a", "b", "a", "b"}));
  // 2500 ms have passed and the chain has just moved on to `a`. The flag is asked when `a`
  // completes, so `a` is not cut short, and nothing follows it.
  stop = true;
  h->wait(1000);
  EXPECT_EQ(playing("zeko1"), "a");  // the last one stays, finished
}

TEST_F(IdiomTest, ChainAtEventsMovesOnOnceAnAnimation) {
  open([](IdiomPage& p) { p.list = [](IdiomPage&) { return book::StageList{bird("zeko1")}; }; });
  // "b" carries two events: each step moves on at the first only.
  page->animationChain(
      {.skeleton = "zeko1", .next = {"b", "b", "c"}, .random = false, .atEvent = true});
  h->wait(50);
  EXPECT_EQ(playing("zeko1"), "b");
  h->wait(100);  // the second "b" began at 0.1 s and has not reached its event
  EXPECT_EQ(playing("zeko1"), "b");
  // At 250 ms: the first `b` moved on at its event at 100 ms, and the second, begun then, at 200
  // ms.
  h->wait(100);
  EXPECT_EQ(playing("zeko1"), "c");
  h->wait(1000);
  EXPECT_EQ(playing("zeko1"), "c");
}

TEST_F(IdiomTest, ChainOnASkeletonWithoutAFileIsNamedAndStallsNothing) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      // `zeko9` exists but is a plain rect, whereas `nobody` matches no object. Both are reported
      // with the same line.
      return book::StageList{{.gen = "rect", .name = "zeko9", .group = "birds", .w = 1, .h = 1}};
    };
  });
  page->animationChain({.skeleton = "zeko9", .next = {"a"}});
  page->animationChain({.skeleton = "nobody", .next = {"a"}});
  EXPECT_EQ(logged("animationChain: no skeleton zeko9"), 1);
  EXPECT_EQ(logged("animationChain: no skeleton nobody"), 1);
}

TEST_F(IdiomTest, OnceAtEventOrEndRunsOnceEitherWay) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      return book::StageList{bird("zeko1"),
                             {.gen = "spine", .name = "zeko2", .x = 1, .y = 1, .data = "none"}};
    };
  });
  int withEvents = 0, standIn = 0;
  // Looping, so `b` passes its two events again and again during the test, and the step must still
  // run once.
  book::AnimationRequest beat{.seq = "b", .loop = true};
  // The callback is attached to the request itself, so this comes before the request is handed to
  // `animation`.
  page->onceAtEventOrEnd(beat, [&withEvents] { ++withEvents; });
  page->spine("zeko1")->animation(beat);
  book::AnimationRequest quiet{.seq = "b"};
  page->onceAtEventOrEnd(quiet, [&standIn] { ++standIn; });
  page->spine("zeko2")->animation(quiet);
  // Past the event at 100 ms and short of the one at 300.
  h->wait(150);
  EXPECT_EQ(withEvents, 1);
  EXPECT_EQ(standIn, 0);
  h->wait(2000);
  EXPECT_EQ(withEvents, 1);
  EXPECT_EQ(standIn, 1);
}

TEST_F(IdiomTest, PageTurnIsMadeOnceWhateverAsksForIt) {
  open([](IdiomPage&) {});
  page->turnOnce();
  page->turnOnce();
  // Two full turns' worth of time, so that a second turn, from page 2 to page 3, would have been
  // tried. Page 3 has no module, and trying it would leave the log line looked for below.
  h->wait(kTurn);
  h->wait(kTurn);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");
  EXPECT_EQ(logged("changePage: no page module pages.page_3"), 0);
}

// ---- Idle loop

TEST_F(IdiomTest, IdleLoopOverNamedBirdsKeepsToItsRange) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      auto one = bird("zeko2_1");
      // The tag picks the pose, so both birds play names of the form pose1_loop<n>.
      one.tag = 1;
      auto two = bird("zeko2_2");
      two.tag = 1;
      return book::StageList{one, two};
    };
  });
  page->idleLoop({.birds = {"zeko2_1", "zeko2_2"}, .first = std::nullopt, .from = 3, .to = 4});
  std::set<std::string> seen;
  // Ten seconds hold about twenty half-second loops for each bird, room for both numbers to turn
  // up. The set must match exactly: a loop outside 3 to 4 fails the test, and so does a moment
  // with nothing playing, which adds an empty name.
  for (int i = 0; i < 40; ++i) {
    for (const char* name : {"zeko2_1", "zeko2_2"}) seen.insert(playing(name));
    h->wait(250);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"pose1_loop3", "pose1_loop4"}));
}

// ---- Stage swap

struct SwapTest : IdiomTest {
  int revealed = 0;
  double began = 0;  // when the swap was asked for
  // `ms` counts from the request for the swap and has to lie ahead of now.
  void waitUntil(double ms) { h->wait(began + ms - h->now()); }
  void openSwap() {
    open([this](IdiomPage& p) {
      p.list = [](IdiomPage& pg) {
        return book::StageList{{.gen = "rect", .name = "old", .group = "old", .w = 10, .h = 10},
                               pg.coverLayer("screen", {0.2, 0.4, 0.2}, "fadeScreen")};
      };
      p.parts = {[this](IdiomPage& pg) {
        began = pg.s.platform.runtime.now();
        // The cover fades in for a second, the scene is exchanged behind it while it is opaque,
        // and it fades out for another second.
        pg.stageSwap(
            {.cover = "fadeScreen",
             .time = 1,
             .inTag = "screenIn",
             .outTag = "screenOut",
             .nextList =
                 [&pg] {
                   // Built into the page's own layer table and root, so that `layer` and `object`
                   // find the new scene like the old one.
                   pg.s.plist.createObj(
                       {.list = {{.gen = "rect", .name = "new", .group = "new", .w = 10, .h = 10}},
                        .group = pg.group,
                        .pageGroup = pg.root});
                 },
             .revealed = [this] { ++revealed; }});
      }};
    });
    h->control().partPlay();
  }
};

TEST_F(SwapTest, CoverLayerFadesWithItsRectOpaqueAndTheNewSceneIsRevealedOnce) {
  openSwap();
  auto cover = page->layer("fadeScreen");
  // Held here, because the swap takes the object off the stage and the test still has to ask
  // whether it was removed.
  auto old = h->find("old");
  // The rect stays opaque all along; the layer around it carries the fade.
  EXPECT_EQ(h->find("screen")->alpha, 1);
  waitUntil(500);
  EXPECT_GT(cover->alpha, 0.3);
  EXPECT_TRUE(h->gal().transition("screenIn"));
  // Asked for in the middle of the fade-in, the second swap is turned away with a log line. The
  // first goes on undisturbed, as the single reveal at the end shows.
  page->stageSwap({.cover = "fadeScreen"});
  EXPECT_EQ(logged("stageSwap: a swap is already under way"), 1);
  // 100 ms after the cover became opaque: the old scene is gone, the new one stands, and the
  // fade-out is under way.
  waitUntil(1100);
  EXPECT_TRUE(old->removed());
  ASSERT_TRUE(page->object("new"));
  EXPECT_FALSE(page->object("new")->removed());
  EXPECT_TRUE(h->gal().transition("screenOut"));
  waitUntil(2200);
  EXPECT_EQ(cover->alpha, 0);
  EXPECT_EQ(revealed, 1);
}

// The reader opens the panel in the frame before the cover is opaque (the pause holds the cover
// there), taps READ and closes the panel: the cover ends its fade while READ's touch is still
// held off by the HUD's timer, the swap cancels the page's timers, and READ works after it.
TEST_F(SwapTest, ReadTappedJustBeforeTheCoverIsOpaqueWorksAfterTheSwap) {
  openSwap();
  // Two frames short of the second at which the cover is opaque.
  waitUntil(1000 - 2 * kFrame);
  h->tap("_bmBtn");
  h->wait(1000);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  // A whole second with the panel open did not finish a fade that had two frames left.
  ASSERT_LT(page->layer("fadeScreen")->alpha, 1);
  h->tap("_read");
  ASSERT_FALSE(h->gal().isVoOn);
  // READ's own touch is held off for 500 ms from here.
  const double readTapped = h->now();
  h->tap("_touchScreen");
  h->wait(400);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
  ASSERT_TRUE(page->object("new"));
  // The swap has to have happened inside those 500 ms; otherwise the timer would already be done
  // and the case would not be tested.
  ASSERT_LT(h->now() - readTapped, 500);
  // The HUD's timer outlived the swap and gives READ its touch back.
  ASSERT_TRUE(h->gal().timer("off"));
  EXPECT_TRUE(h->gal().timer("off")->pending());
  // Counted from the tap on READ, with one frame for the timer to act in.
  h->wait(readTapped + 500 + kFrame - h->now());
  EXPECT_TRUE(h->find("_read")->hasTouchListener());
  h->wait(1000);
  h->tap("_bmBtn");
  h->wait(1000);
  // READ is a toggle: the first tap switched the narration off, this one switches it on again.
  h->tap("_read");
  EXPECT_TRUE(h->gal().isVoOn);
}

// ---- Shared scene pieces, layers

TEST_F(IdiomTest, ForestLightAndNightStarsFillTheirLayers) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      return book::StageList{{.group = "dapple"}, {.group = "rays"}, {.group = "stars"}};
    };
  });
  page->forestLight({.dappleAlpha = 0.3});
  page->nightStars();
  EXPECT_EQ(page->layer("dapple")->numChildren(), 50u);
  EXPECT_EQ(page->layer("rays")->numChildren(), 6u);
  EXPECT_EQ(page->layer("stars")->numChildren(), 80u);
  // Children come as general display objects, so the cast is needed to reach the image's fill.
  auto dapple = std::dynamic_pointer_cast<platform::Image>(page->layer("dapple")->children()[0]);
  auto ray = std::dynamic_pointer_cast<platform::Image>(page->layer("rays")->children()[0]);
  ASSERT_TRUE(dapple && ray);
  // The strength of the light sits in the fill's colour, not in the object's alpha. The dapples
  // take the value asked for, the rays their default.
  EXPECT_DOUBLE_EQ(dapple->fill.color.a, 0.3);
  EXPECT_DOUBLE_EQ(ray->fill.color.a, 0.15);
  EXPECT_EQ(page->layer("rays")->children()[0]->width(), 511);
}

TEST_F(IdiomTest, NightCallsLoopTheCricketsAndCallEveryFiveSeconds) {
  for (const char* file : {"pg9_crickets.ogg", "pg9_morepork.ogg"}) content.writeSound(file, 200);
  open([](IdiomPage& p) {
    // The sound list is created in setup, so it is ready before `nightCalls` plays anything.
    p.onSetup = [](IdiomPage& pg) { pg.s.audiolist.create({.list = "p_9"}); };
  });
  page->nightCalls();
  h->wait(100);

  // A looping sound enters the mixer's record as a single play, so this count does not grow with
  // each round.
  EXPECT_EQ(plays("crickets"), 1);
  h->wait(5000);
  EXPECT_EQ(plays("morepork"), 1);
  // 15100 ms in: calls at 5, 10 and 15 seconds make three.
  h->wait(10000);
  EXPECT_EQ(plays("morepork"), 3);
}

TEST_F(IdiomTest, CloudDriftStepsEachFrameWrapsAndStopsWhenRemoved) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      return book::StageList{{.gen = "rect",
                              .name = "cloud",
                              .group = "clouds",
                              .x = 10,
                              .y = 100,
                              .w = 1000,
                              .h = 50}};
    };
  });
  auto cloud = h->find("cloud");
  // The step depends on the room the cloud leaves on the screen: on a screen 2000 wide it would be
  // (2000 - 1000) * 0.003 = 3 units a frame.
  const double step = (page->screenWidth - 1000) * 0.003;
  // The result is the handle that `removeFrame` needs to end the drift.
  const int drift = page->cloudDrift({.rate = 0.003});
  const double before = cloud->x;
  h->wait(kFrame);
  EXPECT_NEAR(before - cloud->x, step, 1e-9);
  h->wait(kFrame * 300);
  EXPECT_GT(cloud->x, 0);  // past the left edge it came in again from the right
  page->removeFrame(drift);
  const double stopped = cloud->x;
  // Ten frames would move the cloud by ten steps if the drift were still running.
  h->wait(kFrame * 10);
  EXPECT_EQ(cloud->x, stopped);
}

// The layer goes into an empty layer that stands scaled and elsewhere, as page 1's `peg`.
TEST_F(IdiomTest, LayerMovedKeepsItsPlaceAndARemovedLayerLeavesTheTable) {
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) {
      return book::StageList{
          {.gen = "rect", .name = "leaf", .group = "leaf", .x = 300, .y = 400, .w = 10, .h = 10},
          {.group = "peg"}};
    };
  });
  auto leaf = page->layer("leaf");
  auto peg = page->layer("peg");
  // Shifted and scaled after the build, so the move has to convert: an x of 300 beside `peg` is
  // (300 - 1000) / 0.5 = -1400 inside it.
  peg->x = 1000;
  peg->y = 700;
  peg->xScale = peg->yScale = 0.5;
  const auto before = leaf->contentBounds();
  page->moveInto(leaf, peg);
  EXPECT_EQ(leaf->parent(), peg.get());
  const auto after = leaf->contentBounds();
  // The centres are compared, since a layer that takes on the scale of `peg` need not keep its
  // size.
  EXPECT_NEAR((after.xMin + after.xMax) / 2, (before.xMin + before.xMax) / 2, 1e-6);
  EXPECT_NEAR((after.yMin + after.yMax) / 2, (before.yMin + before.yMax) / 2, 1e-6);
  page->removeLayer("leaf");
  EXPECT_FALSE(page->layer("leaf"));
  // The local pointer keeps the object readable after the page has let go of it.
  EXPECT_TRUE(leaf->removed());
}

// ---- Teardown

TEST_F(IdiomTest, TurnInTheMiddleOfTheIdiomsLeavesNothingRunningOnTheNextPage) {
  int steps = 0;
  open([](IdiomPage& p) {
    p.list = [](IdiomPage&) { return book::StageList{bird("zeko1"), {.group = "clouds"}}; };
  });
  // The chain asks `until` at each completion, so `steps` counts how often it is still alive.
  page->animationChain({.skeleton = "zeko1", .next = {"a"}, .until = [&steps] {
                          ++steps;
                          return false;
                        }});
  page->cloudDrift();
  page->turnOnce(2);
  h->wait(kTurn);
  // Taken once the turn is over. The following 2000 ms would hold about four more completions of
  // the half-second `a`, so a chain that survived the turn would raise the count.
  const int stepsAtTurn = steps;
  h->wait(2000);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");
  EXPECT_EQ(steps, stepsAtTurn);
}

}  // namespace
