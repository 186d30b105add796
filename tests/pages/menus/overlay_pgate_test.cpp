/*
 * Exercises the digit gate that stands before the information overlay and the store: first the
 * free functions that draw, spell and map digits, then the overlay itself through taps on its
 * keys. The fixture's open starts the book, shows the gate for a destination and keeps a pointer
 * to it, from which the tests read the target before typing right or wrong digits. What follows is
 * judged by the overlay on show, the black screen and the recorded system calls. Since those come
 * with delays, the waits between steps are part of what is tested.
 */
#include "pages/menus/overlay_pgate.hpp"

#include <gtest/gtest.h>

#include <set>

#include "harness/row_names.hpp"
#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

TEST(GateDigits, AreThreeDistinctDigitsWhateverTheSeed) {
  for (std::uint64_t seed = 0; seed < 500; ++seed) {
    platform::Random random;
    random.seed(seed);
    GateDigits digits = drawGateDigits(random);
    std::set<int> distinct(digits.begin(), digits.end());
    // A set drops repeats, so a draw such as 3, 7, 3 would leave a size of 2. The message names
    // the seed, which is enough to repeat the failing draw.
    ASSERT_EQ(distinct.size(), 3u) << "seed " << seed;
    for (int digit : digits) ASSERT_TRUE(digit >= 0 && digit <= 9);
  }
}

TEST(GateDigits, AreWrittenOutAsWordsAndKeyTenTypesZero) {
  // The comparison is exact: a comma and two spaces between the words, and two spaces after the
  // last.
  EXPECT_EQ(gateTargetText({3, 7, 1}), "three,  seven,  one  ");
  EXPECT_EQ(gateTargetText({0, 9, 5}), "zero,  nine,  five  ");
  EXPECT_EQ(gateKeyDigit(1), 1);
  EXPECT_EQ(gateKeyDigit(9), 9);
  EXPECT_EQ(gateKeyDigit(10), 0);
}

// The key that types a digit: 1 to 9 their own, 0 the tenth.
std::string keyFor(int digit) {
  // The inverse of gateKeyDigit: digit 0 gives the key named "10", which gateKeyDigit turns back
  // into 0.
  return std::to_string(digit == 0 ? 10 : digit);
}

class GateTest : public MenuOverlayTest {
 protected:
  void open(const std::string& page) {
    start();
    show("pgate", {.page = page});
    // The cast gives null when no overlay or another one is on show. The assertion below then ends
    // open alone, not the test that called it.
    gate = dynamic_cast<OverlayPgate*>(h.book->overlays.shown());
    ASSERT_NE(gate, nullptr);
  }
  void type(int digit) { h.tap(keyFor(digit)); }
  // A digit other than the target's at that position.
  int wrong(std::size_t position) const { return (gate->target()[position] + 1) % 10; }

  // Null until open has run, so type the target and call wrong after it.
  OverlayPgate* gate = nullptr;
};

TEST_F(GateTest, TheRightCodeToTheInformationOverlayBlacksTheScreenAndShowsIt) {
  open("vantle");
  for (int digit : gate->target()) type(digit);
  // The third digit does not switch overlays at once: the gate is still on show here, and the
  // black begins within the next 100 ms.
  EXPECT_EQ(overlay(), overlayPath("pgate"));
  h.wait(100);
  EXPECT_TRUE(h.gal().fadeBlack);
  // The next overlay comes once the screen is black, and lowers the black again.
  for (int frame = 0; frame < 60 && overlay() != overlayPath("vantle"); ++frame) {
    EXPECT_LT(h.gal().blackScreen->alpha, 1.0 + 1e-9);
    // Steps of one frame stop the loop close to the switch, while the black is still nearly full.
    // A longer wait could miss that and find it already lowered.
    h.wait(1000.0 / 60);
  }
  ASSERT_EQ(overlay(), overlayPath("vantle"));
  EXPECT_GT(h.gal().blackScreen->alpha, 0.9);
  h.wait(500);
  EXPECT_DOUBLE_EQ(h.gal().blackScreen->alpha, 0);
}

TEST_F(GateTest, TheRightCodeToTheStoreAsksForThePopupAndCloses) {
  open("ruvo");
  for (int digit : gate->target()) type(digit);
  h.wait(150);
  auto calls = h.system().calls("storePopup");
  ASSERT_EQ(calls.size(), 1u);
  // The first argument is the store id that the fixture puts in its platform options.
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"other.app", "google", "amazon", "nook"}));
  h.wait(1000);
  EXPECT_EQ(overlay(), "");
  EXPECT_LT(h.gal().blackScreen->alpha, 1);
}

struct WrongRow {
  std::string name;
  // Index from 0 of the digit that is typed wrong; the other two are right.
  std::size_t position;
};
const WrongRow kWrongRows[] = {{.name = "first", .position = 0},
                               {.name = "second", .position = 1},
                               {.name = "third", .position = 2}};

class GateWrongDigitTest : public GateTest, public testing::WithParamInterface<WrongRow> {};

TEST_P(GateWrongDigitTest, FailsLeavingOnlyTheExit) {
  open("vantle");
  // Read while the key is still visible, so that the later tap can go to the same place after the
  // key has faded out.
  platform::Bounds deleteKey = object("delete")->contentBounds();
  // Three digits are typed in each case. With a target of 3, 7, 1 and position 1, the keys are 3,
  // 8, 1.
  for (std::size_t i = 0; i < 3; ++i) type(i == GetParam().position ? wrong(i) : gate->target()[i]);
  h.wait(700);
  EXPECT_DOUBLE_EQ(object("tryTxt")->alpha, 1);
  EXPECT_DOUBLE_EQ(object("dashes")->alpha, 0);
  EXPECT_DOUBLE_EQ(object("delete")->alpha, 0);
  EXPECT_EQ(overlay(), overlayPath("pgate"));
  // Keys and delete are dead; the exit closes.
  type(gate->target()[0]);
  h.tap(deleteKey.centerX(), deleteKey.centerY());
  h.wait(500);
  // Had the dead keys still counted, a road could have opened and begun the black by now.
  EXPECT_FALSE(h.gal().fadeBlack);
  h.tap("exit");
  h.wait(1000);
  EXPECT_EQ(overlay(), "");
}

INSTANTIATE_TEST_SUITE_P(Positions, GateWrongDigitTest, testing::ValuesIn(kWrongRows),
                         harness::rowName);

TEST_F(GateTest, DeleteAfterOneOrTwoDigitsStartsTheEntryAgain) {
  open("vantle");
  // With a target of 3, 7, 1 the keys are 4, delete, 3, 8, delete, 3, 7, 1. A digit left over from
  // either deleted entry would complete a wrong code before the last one is in.
  type(wrong(0));
  h.tap("delete");
  type(gate->target()[0]);
  type(wrong(1));
  h.tap("delete");
  for (int digit : gate->target()) type(digit);
  h.wait(500);
  EXPECT_EQ(overlay(), overlayPath("vantle"));
}

struct RoadRow {
  std::string name;
  // The destination given to the gate: "vantle" leads to the information overlay, "ruvo" to the
  // store popup.
  std::string page;
};
const RoadRow kRoadRows[] = {{.name = "information", .page = "vantle"},
                             {.name = "store", .page = "ruvo"}};

class GateExitTest : public GateTest, public testing::WithParamInterface<RoadRow> {};

TEST_P(GateExitTest, TheExitAfterAPassLeadsNowhere) {
  open(GetParam().page);
  for (int digit : gate->target()) type(digit);
  // The exit is tapped in the delay between the last digit and the road it opens. The long wait
  // after it gives a step still pending time to show itself.
  h.tap("exit");
  h.wait(1500);
  EXPECT_EQ(overlay(), "");
  EXPECT_TRUE(h.system().calls("storePopup").empty());
  EXPECT_FALSE(h.gal().fadeBlack);
  EXPECT_DOUBLE_EQ(h.gal().blackScreen->alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, GateExitTest, testing::ValuesIn(kRoadRows), harness::rowName);

TEST_F(GateTest, KeysPressedOnceThreeDigitsAreInDoNothingEvenInOneFrame) {
  open("vantle");
  type(gate->target()[0]);
  type(gate->target()[1]);
  // The entry group, the panel's last child, holds a text per digit typed.
  auto entry =
      std::dynamic_pointer_cast<platform::Group>(gate->group.at("gate")->children().back());
  ASSERT_EQ(entry->numChildren(), 2u);
  // Two presses handled in one frame: the right third digit, then a wrong one.
  for (int digit : {gate->target()[2], wrong(2)})
    h.platform.runtime.events.dispatch({"code", h.find(keyFor(digit)), {}});
  // Delete comes in the same frame too. The count of 3 below shows that the entry was neither
  // cleared nor given a fourth digit.
  h.platform.runtime.events.dispatch({"restart", object("delete"), {}});
  EXPECT_EQ(entry->numChildren(), 3u);
  h.wait(500);
  EXPECT_EQ(overlay(), overlayPath("vantle"));
}

TEST_F(GateTest, AGateToNoKnownRoadClosesAndSaysSo) {
  // The gate is still on show when open returns, and goes within the next second without a key
  // being tapped.
  open("elsewhere");
  h.wait(1000);
  EXPECT_EQ(overlay(), "");
  bool said = false;
  // Looks for the quoted destination in the log lines, so the rest of the message may be reworded.
  for (const auto& line : h.log()) said = said || line.find("\"elsewhere\"") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace book::testing_support
