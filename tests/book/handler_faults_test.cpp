#include <gtest/gtest.h>

#include <stdexcept>

#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addPage;
using testing_pages::PageBehaviour;
using testing_pages::WholeBookTest;

class TeardownTest : public WholeBookTest {
 protected:
  // Two tweens of page 1 that end in the same frame: the first turns the page, the second
  // chains a tween of its own.
  void turnFromACompletion() {
    auto first = h.platform.display.newRect(nullptr, 0, 0, 10, 10);
    first->name = "turner";
    auto second = h.platform.display.newRect(nullptr, 0, 0, 10, 10);
    second->name = "chainer";
    h.book->animpresets.create({.obj = first, .time = 0.2, .x = 10, .onComplete = [this](auto&) {
                                  h.control().changePage();
                                }});
    h.book->animpresets.create(
        {.obj = second, .time = 0.2, .x = 10, .onComplete = [this, second](auto&) {
           journal->note(h.now(), "second on " + pageIdText(h.gal().pageCur));
           h.book->animpresets.create(
               {.obj = second, .time = 0.2, .x = 20, .onComplete = [this](auto&) {
                  journal->note(h.now(), "chained on " + pageIdText(h.gal().pageCur));
                }});
         }});
  }
};

TEST_F(TeardownTest, TweenEndingInTheFrameThatTurnsThePageDoesNotComplete) {
  addPage(*h.book, "1", journal, {.onSetup = [this](Book&) { turnFromACompletion(); }});
  start();
  go(1);
  h.wait(3000);
  EXPECT_EQ(h.gal().pageCur, PageId(2));
  EXPECT_EQ(journal->timeOf("second on 2"), -1);
  EXPECT_EQ(journal->timeOf("chained on 2"), -1);
  EXPECT_EQ(journal->timeOf("chained on 1"), -1) << "the chained tween dies with its page";
  EXPECT_GE(journal->timeOf("setup 2"), 0);
}

// A page whose setup and timers throw: each fault is named once, and the reader can still
// turn to the next page.
TEST_F(WholeBookTest, ThrowingPageHandlersDoNotEndTheBook) {
  addPage(*h.book, "1", journal, {.onSetup = [](Book& book) {
    book.platform.runtime.timers.schedule(
        10, [](platform::TimerEvent&) { throw std::runtime_error("timer fault"); });
    throw std::runtime_error("setup fault");
  }});
  start();
  go(1);
  h.wait(500);
  EXPECT_EQ(h.platform.log.count("timer fault"), 1);
  EXPECT_EQ(h.platform.log.count("setup fault"), 1);
  go(std::nullopt);
  EXPECT_EQ(h.gal().pageCur, PageId(2));
  EXPECT_GE(journal->timeOf("setup 2"), 0);
}

}  // namespace
}  // namespace book
