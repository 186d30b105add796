/*
 * Checks that callbacks and watches tied to a Lifetime stop when it is ended or destroyed, and
 * that a copy ends separately from its original.
 */
#include "platform/runtime/lifetime.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace platform {
namespace {

TEST(LifetimeTest, GuardedCallbacksRunOnlyWhileTheirLifetimeLasts) {
  int runs = 0;
  std::function<void()> fromFirst;
  std::function<bool(int)> consumer;
  std::function<void()> fromSecond;
  {
    std::optional<Lifetime> owner{std::in_place};
    fromFirst = owner->guard([&runs] { ++runs; });
    consumer = owner->guard([](int phase) { return phase == 1; });
    fromFirst();
    EXPECT_TRUE(consumer(1));
    owner->end();
    fromFirst();
    EXPECT_FALSE(consumer(1)) << "an ended lifetime answers with the default value";
    // Ending stops the callbacks guarded so far, not the owner: one guarded afterwards still runs,
    // adding 10 to the earlier 1, until the owner is destroyed.
    fromSecond = owner->guard([&runs] { runs += 10; });
    fromSecond();
    owner.reset();
  }
  fromSecond();
  EXPECT_EQ(runs, 11);
}

TEST(LifetimeTest, ACopiedOwnerHasALifetimeOfItsOwn) {
  Lifetime original;
  Lifetime copy = original;
  const Lifetime::Watch watch = original.watch();
  copy.end();
  EXPECT_TRUE(watch.alive());
  original.end();
  EXPECT_FALSE(watch.alive());
}

}  // namespace
}  // namespace platform
