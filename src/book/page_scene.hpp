#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/events.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {

// What a page scene asks of the page machine at each of its life-cycle events.
struct PageSceneHandlers {
  std::function<void()> create;
  std::function<void(platform::ScenePhase)> show;
  std::function<void(platform::ScenePhase)> hide;
  std::function<void()> destroy;
  std::function<void(const platform::Event&)> bookMark;
  std::function<void()> tranSC;
};

// One of the two alternating scenes: its view, its page group, and the listeners it holds
// from the moment it is made until its teardown ("bookMark" and the event of its own name).
class PageScene {
 public:
  PageScene(std::string name, platform::Events& events, platform::GroupPtr view,
            platform::GroupPtr pageGroup, PageSceneHandlers handlers);
  ~PageScene();
  PageScene(const PageScene&) = delete;
  PageScene& operator=(const PageScene&) = delete;

  const std::string& name() const { return scene_->name; }
  const platform::ScenePtr& scene() const { return scene_; }
  const platform::GroupPtr& view() const { return scene_->view; }
  const platform::GroupPtr& pageGroup() const { return pageGroup_; }

  void stopListening();

 private:
  platform::Events& events_;
  platform::ScenePtr scene_;
  platform::GroupPtr pageGroup_;
  std::shared_ptr<PageSceneHandlers> handlers_;
};

}  // namespace book
