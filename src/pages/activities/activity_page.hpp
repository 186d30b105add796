#pragma once

#include <string>
#include <vector>

#include "pages/scoped_page.hpp"

// The discover activity form. Sections: the task units; the form `ActivityPage` with its
// counting step, the ribbon's "quit" and the visit.
namespace book {

// The units of discover task `number` (1 to 4, the order of `gal.zekoTasks`): the keys its
// counting step takes. Its task flags are "part" + number + key.
struct TaskUnits {
  int number = 0;
  std::vector<std::string> keys;
};
// The four tasks: 1 "interact" ("_drag", "_keyboard", "_voice"), 2 "fguide" (the entries "1"
// to "7"), 3 "game" ("pm", "fp", "bc"), 4 "12ways" ("slide1" to "slide12").
const std::vector<TaskUnits>& taskUnits();

// The form every discover activity derives from: the page's visit (ScopedPage), no HUD of the
// page machine's (the page sends its own bookmark request), the counting step of its task and
// the ribbon's way back to the discover face. An activity has no parts the page machine runs;
// it writes its stage lists and resets its own state in `build` (the module is kept for the
// whole run) and starts itself in `setup`.
class ActivityPage : public ScopedPage {
 public:
  // `task`: the activity's task number, 1 to 4.
  ActivityPage(const EngineServices& services, int task);

  // Starts the visit afresh and builds the page.
  void create(const CreateArgs& args) final;

  // The counting step: the first time in the run that a unit of the task is done, its task
  // flag is set and the task's `current` rises by one; a unit counted before counts nothing.
  // A key that is no unit of the task is named on the diagnostic output and counts nothing,
  // so `current` never passes `total`.
  void countTask(const std::string& key);

 protected:
  const int task;

  // The ribbon's event "quit" leads back to the discover face: `cover` false and the turn to
  // the home page; no sound (the ribbon played its own), no turn effect of its own.
  void quit(const platform::Event& event);
  // Registers `quit` as the page's listener of "quit" until the visit ends.
  void listenForQuit();
};

}  // namespace book
