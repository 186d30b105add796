/*
 * Gives activities their shared frame: `create` starts a fresh visit before the derived page's
 * `build` runs, and "quit" turns back to the cover. `countTask` checks a key against the static
 * unit table, then uses the run's flag set to raise the task's counter once per unit.
 */
#include "pages/activities/activity_page.hpp"

#include <algorithm>

namespace book {

namespace {

// Numbers from 1 to `count` inclusive: `numbered("slide", 12)` gives "slide1" to "slide12", and an
// empty prefix gives bare numbers.
std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> keys;
  for (int n = 1; n <= count; ++n) keys.push_back(prefix + std::to_string(n));
  return keys;
}

}  // namespace

const std::vector<TaskUnits>& taskUnits() {
  static const std::vector<TaskUnits> tasks{
      {.number = 1, .keys = {"_drag", "_keyboard", "_voice"}},
      {.number = 2, .keys = numbered("", 7)},
      {.number = 3, .keys = {"pm", "fp", "bc"}},
      {.number = 4, .keys = numbered("slide", 12)},
  };
  return tasks;
}

ActivityPage::ActivityPage(const EngineServices& services, int task)
    : ScopedPage(services), task(task) {
  showBM = false;
}

void ActivityPage::create(const CreateArgs& args) {
  startVisit(args);
  build();
}

void ActivityPage::countTask(const std::string& key) {
  const std::string flag = "part" + std::to_string(task) + key;
  const auto& tasks = taskUnits();
  auto units = std::find_if(tasks.begin(), tasks.end(),
                            [this](const TaskUnits& units) { return units.number == task; });
  auto& records = s.gal.zekoTasks;
  // The range test protects the `task - 1` index below. Checking before the insert also keeps a
  // refused key from leaving a flag behind.
  if (units == tasks.end() || task < 1 || static_cast<std::size_t>(task) > records.size() ||
      std::find(units->keys.begin(), units->keys.end(), key) == units->keys.end()) {
    s.platform.log.print("countTask: " + flag + " is no unit of task " + std::to_string(task) +
                         ": nothing is counted");
    return;
  }
  // `insert` reports false for a flag already set. Task 4 with "slide3" sets "part4slide3" and
  // raises `records[3]`; a second call stops here.
  if (!s.gal.taskFlags.insert(flag).second) return;
  ++records[static_cast<std::size_t>(task - 1)].current;
}

void ActivityPage::quit(const platform::Event&) {
  s.gal.cover = false;
  control.changePage(std::string("cover"));
}

void ActivityPage::listenForQuit() {
  listen("quit", [this](const platform::Event& event) { quit(event); });
}

}  // namespace book
