/*
 * Ties one platform scene to its handlers: the life-cycle callbacks reach them through a weak
 * pointer, the two event listeners through this object. The constructor registers both listeners
 * with this object as their owner, and stopListening takes them off by that owner, at the latest
 * from the destructor.
 */
#include "book/page_scene.hpp"

namespace book {

PageScene::PageScene(std::string name, platform::Events& events, platform::GroupPtr view,
                     platform::GroupPtr pageGroup, PageSceneHandlers handlers)
    : events_(events),
      scene_(std::make_shared<platform::Scene>()),
      pageGroup_(std::move(pageGroup)),
      handlers_(std::make_shared<PageSceneHandlers>(std::move(handlers))) {
  scene_->name = std::move(name);
  scene_->view = std::move(view);
  pageGroup_->name = "pageGroup";
  // The platform's scene may outlive this object; its handlers then do nothing.
  std::weak_ptr<PageSceneHandlers> live = handlers_;
  scene_->onCreate = [live] {
    if (auto h = live.lock()) h->create();
  };
  scene_->onShow = [live](platform::ScenePhase phase) {
    if (auto h = live.lock()) h->show(phase);
  };
  scene_->onHide = [live](platform::ScenePhase phase) {
    if (auto h = live.lock()) h->hide(phase);
  };
  scene_->onDestroy = [live] {
    if (auto h = live.lock()) h->destroy();
  };
  // The callback holds a plain `this`, so the listener has to go before the object does.
  events_.addListener(
      "bookMark", [this](const platform::Event& event) { handlers_->bookMark(event); }, this);
  events_.addListener(
      scene_->name, [this](const platform::Event&) { handlers_->tranSC(); }, this);
}

PageScene::~PageScene() {
  stopListening();
}

void PageScene::stopListening() {
  events_.removeOwner(this);
}

}  // namespace book
