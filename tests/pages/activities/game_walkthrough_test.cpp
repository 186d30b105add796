// The memory game from the book's start, by taps alone: the discover face's game box, a game
// of each mode, the ribbon's menu between them, and back to the discover face, which
// celebrates the game's task.
#include <gtest/gtest.h>

#include <string>

#include "harness/row_names.hpp"
#include "pages/activities/discover_walk.hpp"
#include "pages/activities/game_rig.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/page_rig.hpp"

namespace book {
namespace {

using game_test::GameRig;

struct WalkRow {
  std::string name;
  bool narration;
};

class GameWalkthrough : public testing::TestWithParam<WalkRow>, public GameRig {
 protected:
  PageCover* cover() const { return dynamic_cast<PageCover*>(h.book->pageMachine.currentModule()); }
  bool settled() {
    return pages_test::waitFor(
        h, [this] { return cover() && cover()->settled(); }, 8000);
  }
  const TaskRecord& task() { return h.gal().zekoTasks.at(2); }
};

TEST_P(GameWalkthrough, EachModeOnceCompletesTheGameTask) {
  h.start();
  h.gal().isVoOn = GetParam().narration;
  ASSERT_TRUE(settled());
  pages_test::walkToDiscoverFace(h, [this] { return settled(); });
  if (HasFatalFailure()) return;
  h.tapObject("btn_game");
  h.wait(3000);
  ASSERT_NE(page(), nullptr);
  ASSERT_EQ(overlay(), "pages.overlay_game");

  play("pm");
  EXPECT_EQ(task().current, 1);
  ribbon();
  option("game");
  h.wait(3000);
  ASSERT_EQ(overlay(), "pages.overlay_game");
  play("fp");
  EXPECT_EQ(task().current, 2);
  ribbon();
  option("rtn");
  h.wait(2000);
  EXPECT_EQ(task().current, 2);
  ribbon();
  option("game");
  h.wait(3000);
  play("bc");
  EXPECT_EQ(task().current, 3);
  h.wait(100000);
  ASSERT_EQ(page()->lastResult(), "lose");
  option("discover");
  const double left = h.now();
  h.wait(1500);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(h.gal().cover);
  EXPECT_EQ(task().current, 3);
  EXPECT_TRUE(task().done);
  EXPECT_TRUE(object("zeko_3")->isVisible);
  h.wait(2000);
  const double chimes = lastPlay("cover_chimes");
  EXPECT_GT(chimes, left);
  EXPECT_GT(lastPlay("cover_zeko"), left);
  EXPECT_FALSE(h.gal().gameState);

  // The game again, "fp" again: nothing more is counted.
  h.tapObject("btn_game");
  h.wait(3000);
  play("fp");
  EXPECT_EQ(task().current, 3);
}

const WalkRow kWalkRows[] = {{.name = "NarrationOn", .narration = true},
                             {.name = "NarrationOff", .narration = false}};
INSTANTIATE_TEST_SUITE_P(Narration, GameWalkthrough, testing::ValuesIn(kWalkRows),
                         harness::rowName);

}  // namespace
}  // namespace book
