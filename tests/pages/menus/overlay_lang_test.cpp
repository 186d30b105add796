/*
 * Opens the language picker over the home page and checks what a tap on each of its buttons does
 * to the language, the marks and the home page. Reloads are counted from the journal, always as a
 * difference from the count before the tap.
 */
#include "pages/menus/overlay_lang.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

class LangTest : public MenuOverlayTest {
 protected:
  void SetUp() override {
    start();
    show("lang");
  }
  // Each build of the home page leaves one "create cover" entry in the journal.
  long homeBuilds() const {
    auto whats = journal->whats();
    return std::count(whats.begin(), whats.end(), "create cover");
  }
};

TEST_F(LangTest, ChoosingTheOtherLanguageMarksItAndReloadsTheHomePageOnceAfterTheClose) {
  long before = homeBuilds();
  h.tap("reo");
  EXPECT_EQ(h.gal().lang, "reo");
  EXPECT_DOUBLE_EQ(object("select2")->x, object("icon_mi2")->x);
  EXPECT_DOUBLE_EQ(object("icon_en2")->alpha, 0.2);
  EXPECT_DOUBLE_EQ(object("txt_mi2")->alpha, 1);
  h.wait(700);  // 0.25 s wait and the 0.5 s exit: the picker still closes
  EXPECT_EQ(homeBuilds(), before);
  h.wait(2000);
  EXPECT_EQ(homeBuilds(), before + 1);
  EXPECT_EQ(overlay(), "");
}

TEST_F(LangTest, TheReturnButtonClosesWithoutAReload) {
  long before = homeBuilds();
  h.tap("btn_rtn");
  h.wait(2000);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.gal().lang, "eng");
  EXPECT_EQ(homeBuilds(), before);
}

TEST_F(LangTest, TheCurrentLanguagesButtonDoesNothing) {
  h.tap("eng");
  h.wait(2000);
  EXPECT_EQ(overlay(), overlayPath("lang"));
  EXPECT_DOUBLE_EQ(object("select2")->x, object("icon_en2")->x);
}

TEST_F(LangTest, AfterAChoiceNoTapIsTakenAndReopeningMarksTheChoice) {
  // Three taps in a row with no wait between: the first decides, and neither the other language
  // nor the return button may undo it while the picker closes.
  h.tap("reo");
  h.tap("eng");
  h.tap("btn_rtn");
  EXPECT_EQ(h.gal().lang, "reo");
  h.wait(3000);
  show("lang");
  EXPECT_DOUBLE_EQ(object("select2")->x, object("icon_mi2")->x);
  EXPECT_DOUBLE_EQ(object("icon_en2")->alpha, 0.2);
  h.tap("btn_rtn");
  h.wait(2000);
  EXPECT_EQ(h.gal().lang, "reo");
}

}  // namespace
}  // namespace book::testing_support
