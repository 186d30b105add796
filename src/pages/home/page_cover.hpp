#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/hud_request.hpp"
#include "framework/visit_scope.hpp"
#include "pages/page_module.hpp"

namespace book {

// The home page: the logo intro of the run's first visit, the cover face with the start
// button and the discover face with the four activity boxes, flipped in place on "togglePg".
// It sends the HUD its own bookmark request and steers it with HUD requests.
class PageCover : public PageModule {
 public:
  // One object's pop: its time and delay in seconds.
  struct PopTime;

  explicit PageCover(const EngineServices& services);
  PageCover(const PageCover&) = delete;
  PageCover& operator=(const PageCover&) = delete;

  void create(const CreateArgs& args) override;
  void setup() override;
  void dispose() override;

  // Global-event handlers.
  void togglePg(const platform::Event& event);
  void gotoPage1(const platform::Event& event);
  void gotoPages(const platform::Event& event);
  void overlays(const platform::Event& event);

  // A face has popped in and its page takes touches; flips and roads out wait for it.
  bool settled() const { return settled_; }

 private:
  void intro();
  void introTick(int n);
  void coverFace();
  void buildCover();
  void discoverFace();
  void buildDiscover();
  void showTasks();

  void build(const std::string& list);
  void hud(const HudRequest& request);
  void leaveFor(const PageId& page);
  void touch(bool on);
  void play(const std::string& sound, double volume = 1);
  void pop(const std::string& preset, const std::string& name, double time, double delay,
           std::function<void()> onComplete = {});
  void popAll(const std::string& preset, const std::vector<PopTime>& table, const std::string& last,
              std::function<void()> then);
  void popAway(const std::vector<PopTime>& table, const std::string& last, const std::string& key,
               std::function<void()> build);
  // Goes on with `next` at the next timer tick, out of the completion that asks for it.
  void nextTick(const std::string& key, std::function<void()> next);

  EngineServices s_;
  platform::GroupPtr pageGroup_;
  bool titleMusic_ = true;
  bool settled_ = false;
  double orbY_ = 0, bookY_ = 0;
  // Ended at every build and dispose: nothing of a left page acts on the next visit.
  VisitScope visit_;
};

}  // namespace book
