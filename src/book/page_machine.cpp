#include "book/page_machine.hpp"

#include <exception>
#include <utility>

#include "platform/display/image.hpp"
#include "platform/render/renderer.hpp"

namespace book {
namespace {

const std::string kScene1 = "scene_1";
const std::string kScene2 = "scene_2";

// The outgoing view's x eases in from its start to its end, then the incoming view's x
// runs back linearly; the page-turn effects read that x as their progress.
const platform::CustomEffect kBlackEffect{0, 1, platform::easeInQuad, 1, 0, platform::easeLinear};
const platform::CustomEffect kTurnEffect{0,   0.5, platform::easeInQuad,
                                         0.5, 0,   platform::easeLinear};

std::string otherScene(const std::string& name) {
  return name == kScene1 ? kScene2 : kScene1;
}

bool isWord(const PageId& id, const char* word) {
  const auto* text = std::get_if<std::string>(&id);
  return text && *text == word;
}

}  // namespace

PageMachine::PageMachine(platform::Platform& platform, Gal& gal, const Device& device,
                         Animpresets& animpresets, Bm& bm, Plist& plist, Scenetran& scenetran,
                         Audiolist& audiolist, PageRegistry& pages)
    : platform_(platform),
      gal_(gal),
      device_(device),
      animpresets_(animpresets),
      bm_(bm),
      plist_(plist),
      scenetran_(scenetran),
      audiolist_(audiolist),
      pages_(pages) {}

PageMachine::~PageMachine() {
  for (const auto& [name, scene] : scenes_) platform_.runtime.events.removeOwner(scene.scene.get());
}

void PageMachine::makeBlackScreen() {
  auto black =
      platform_.display.newRect(platform_.stage.top, device_.screenCenterX, device_.screenCenterY,
                                device_.screenWidth, device_.screenHeight);
  black->name = "_gal.blackScreen";
  black->fill = platform::Paint::solid({0, 0, 0, 1});
  black->alpha = 0;
  gal_.blackScreen = black;
}

void PageMachine::install() {
  platform_.scenes->registerEffect("custom", kBlackEffect);
}

void PageMachine::start() {
  switchTo(otherScene(platform_.scenes->currentName()));
}

bool PageMachine::changePage(const PageArg& arg) {
  const PageArg given = arg ? PageArg(readPageId(*arg)) : std::nullopt;
  PageId target;
  const auto* number = std::get_if<int>(&gal_.pageCur);
  if (!given) {
    if (!number || *number >= gal_.pageNum) {
      platform_.log.print("changePage: no page after " + pageIdText(gal_.pageCur));
      return false;
    }
    target = *number + 1;
  } else if (isWord(*given, "back")) {
    if (!number) {
      platform_.log.print("changePage: no page before " + pageIdText(gal_.pageCur));
      return false;
    }
    target = *number == 1 ? PageId(std::string("cover")) : PageId(*number - 1);
  } else {
    target = *given;
  }
  std::string path = pageModulePath(pageIdText(target));
  if (!pages_.has(path)) {
    platform_.log.print("changePage: no page module " + path);
    return false;
  }
  waiting_ = Turn{target, gal_.turnFlag, {.fadeTime = gal_.fadeTime, .fadeClr = gal_.fadeClr}};
  // During a running turn the request waits for its page's show.
  if (!turnRunning()) postWaitingTurn();
  return true;
}

bool PageMachine::turnRunning() const {
  return platform_.scenes->switching() || (slowBlackFade_ && slowBlackFade_->running());
}

// The waiting turn begins at the start of the next frame, before that frame's timers; after a
// running turn, its teardown then cancels the setup of the page that turn showed.
void PageMachine::postWaitingTurn() {
  if (!waiting_ || turnPosted_) return;
  turnPosted_ = true;
  platform_.runtime.post(lifetime_.guard([this] { beginWaitingTurn(); }));
}

void PageMachine::beginWaitingTurn() {
  turnPosted_ = false;
  if (!waiting_ || turnRunning()) return;
  Turn turn = std::move(*waiting_);
  waiting_.reset();
  left_ = LeftPosition{gal_.pageCur, gal_.pageLast};
  const auto* number = std::get_if<int>(&gal_.pageCur);
  if (number && *number <= gal_.pageNum) gal_.pageLast = gal_.pageCur;
  gal_.pageCur = turn.target;
  partCounter_ = 0;
  gal_.part.reset();
  tran(turn.flag, turn.options);
  switchTo(otherScene(platform_.scenes->currentName()));
}

void PageMachine::partPlay(const PageArg& arg) {
  ++partCounter_;
  PageModule* page = moduleBuilt_ ? module_ : nullptr;
  if (arg) {
    const auto* index = std::get_if<int>(&*arg);
    if (!page || !index || *index < 1 || *index > static_cast<int>(page->part.size())) {
      platform_.log.print("partPlay: no part " + pageIdText(*arg));
      return;
    }
    auto run = page->part[*index - 1];
    if (run) run();
    gal_.part = *arg;
    return;
  }
  if (!page || partCounter_ > static_cast<int>(page->part.size())) {
    changePage(std::nullopt);
    return;
  }
  const int counter = partCounter_;
  auto run = page->part[counter - 1];
  if (run) run();
  gal_.part = counter;
}

void PageMachine::voPlay(const VoOptions& options) {
  audiolist_.vo(
      {.name = gal_.lang + "_" + pageIdText(gal_.pageCur) + "_" + std::to_string(partCounter_),
       .delay = options.delay,
       .complete = options.complete});
}

void PageMachine::tran(TurnFlag flag, const TranOptions& options) {
  gal_.fadeTime = options.fadeTime;
  gal_.fadeClr = options.fadeClr;
  gal_.turnFlag = flag;
}

// The black fade belongs to no page: a page's own cancel leaves it running.
void PageMachine::blackFade(const BlackFadeOptions& options) {
  animpresets_.create({.obj = gal_.blackScreen,
                       .time = options.time,
                       .alpha = options.alpha,
                       .onComplete = options.onComplete});
  gal_.holdTransition(gal_.transition(gal_.blackScreen->name), this);
}

void PageMachine::adaptBM(const HudRequest& request) {
  bm_.adaptBM(request);
}

void PageMachine::switchTo(const std::string& name) {
  const std::string outgoing = otherScene(name);
  sceneObject(name);
  const TurnFlag flag = gal_.turnFlag;
  const bool turnEffect = flag == TurnFlag::Black || flag == TurnFlag::Curl ||
                          flag == TurnFlag::Book || flag == TurnFlag::Dissolve;
  if (turnEffect) capture_ = captureScreen();

  if (flag == TurnFlag::Black) {
    setCustomEffect(kBlackEffect);
    effect_ = {"custom", 300};
  } else if (turnEffect) {
    setCustomEffect(kTurnEffect);
    effect_ = {"custom", 500};
  } else if (flag == TurnFlag::NoTran) {
    effect_ = {"crossFade", 1};
  } else if (flag == TurnFlag::SlowBlack) {
    const double fadeTime = gal_.fadeTime.value_or(1);
    gal_.fadeTime.reset();
    effect_ = {"crossFade", 1};
    audiolist_.fadeOut({.time = fadeTime * 1000});
    blackFade({.time = fadeTime,
               .alpha = 1,
               .onComplete = lifetime_.guard(
                   [this, name](const platform::ObjectPtr&) { requestSwitch(name); })});
    slowBlackFade_ = gal_.transition(gal_.blackScreen->name);
    return;
  }
  if (auto* scene = findScene(outgoing); scene && turnEffect)
    scenetran_.create({.obj = capture_, .tether = scene->scene->view});
  requestSwitch(name);
}

void PageMachine::requestSwitch(const std::string& name) {
  platform_.scenes->goTo(name, effect_.name, effect_.time);
}

void PageMachine::setCustomEffect(const platform::CustomEffect& values) {
  if (auto* effect = platform_.scenes->effect("custom")) *effect = values;
}

platform::ObjectPtr PageMachine::captureScreen() {
  auto image = std::make_shared<platform::Image>("", device_.screenWidth, device_.screenHeight);
  image->name = "capture";
  if (platform_.renderer) image->drawn = platform_.renderer->drawWindow();
  if (!image->drawn) image->pixels = std::make_shared<platform::PixelImage>();
  return platform::place<platform::DisplayObject>(platform_.stage.top, image, device_.screenCenterX,
                                                  device_.screenCenterY);
}

PageScene* PageMachine::findScene(const std::string& name) {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

PageScene& PageMachine::sceneObject(const std::string& name) {
  if (auto* scene = findScene(name)) return *scene;
  auto scene = std::make_shared<platform::Scene>();
  scene->name = name;
  scene->view = platform_.display.newGroup();
  scene->onCreate = lifetime_.guard([this, name] {
    if (auto* page = findScene(name)) onCreate(*page);
  });
  scene->onShow = lifetime_.guard([this, name](platform::ScenePhase phase) {
    auto* page = findScene(name);
    if (!page) return;
    if (phase == platform::ScenePhase::Will)
      onShowWill(*page);
    else
      onShowDid(*page);
  });
  scene->onHide = lifetime_.guard([this, name](platform::ScenePhase phase) {
    if (auto* page = findScene(name); page && phase == platform::ScenePhase::Will) teardown(*page);
  });
  // From the moment it is made until its teardown, the scene builds the HUD a page asks for.
  platform_.runtime.events.addListener("bookMark",
                                       lifetime_.guard([this, name](const platform::Event& event) {
                                         if (auto* page = findScene(name)) bookMark(*page, event);
                                       }),
                                       scene.get());
  auto pageGroup = platform_.display.newGroup();
  pageGroup->name = "pageGroup";
  platform_.scenes->add(scene);
  return scenes_[name] = PageScene{scene, pageGroup};
}

void PageMachine::shieldTouches(const platform::GroupPtr& view) {
  touchShield_ = platform_.display.newRect(view, device_.screenCenterX, device_.screenCenterY,
                                           device_.screenWidth, device_.screenHeight);
  touchShield_->name = "touchShield";
  touchShield_->isVisible = false;
  touchShield_->isHitTestable = true;
  touchShield_->addTouchListener([](platform::TouchEvent&) { return true; });
}

// The page being left is torn down before the new one is built, so a page that does not
// build cannot hand back the page the reader came from: that page is built again in its place,
// from its start, and the turn ends on it. Only a page with nothing to go back to (the first
// page of the run, or the same page shown again) stays empty, with the default HUD.
void PageMachine::onCreate(PageScene& scene) {
  scene.scene->view->insert(0, scene.pageGroup);
  const std::string id = pageIdText(gal_.pageCur);
  if (auto failure = buildPage(scene)) {
    const std::optional<LeftPosition> left = std::exchange(left_, std::nullopt);
    if (left && left->page != gal_.pageCur) {
      platform_.log.print("page " + id + " failed to build: " + *failure + "; page " +
                          pageIdText(left->page) + " is built again");
      clearFailedBuild(scene);
      gal_.pageCur = left->page;
      gal_.pageLast = left->last;
      if (auto again = buildPage(scene)) {
        platform_.log.print("page " + pageIdText(gal_.pageCur) + " failed to build: " + *again);
        clearFailedBuild(scene);
      }
    } else {
      platform_.log.print("page " + id + " failed to build: " + *failure);
      clearFailedBuild(scene);
    }
  }
  left_.reset();
  // A page that did not build keeps the default HUD, so the reader can still leave it.
  if (!moduleBuilt_ || module_->showBM != false) bookMark(scene, {});
}

std::optional<std::string> PageMachine::buildPage(PageScene& scene) {
  const std::string path = pageModulePath(pageIdText(gal_.pageCur));
  module_ = pages_.load(path);
  moduleBuilt_ = false;
  if (!module_) return "no page module " + path;
  try {
    module_->create({.pageGroup = scene.pageGroup});
    moduleBuilt_ = true;
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return std::string("unknown error");
  }
}

void PageMachine::clearFailedBuild(PageScene& scene) {
  gal_.cancelAll();
  // A page whose create failed half way may have registered handlers: its dispose removes them.
  if (module_) module_->dispose();
  module_ = nullptr;
  bm_.dispose();
  plist_.dispose();
  // The HUD the page may have asked for lies in the view beside the page group.
  auto& view = scene.scene->view;
  for (std::size_t i = view->numChildren(); i-- > 0;)
    if (view->children()[i] != scene.pageGroup) view->children()[i]->removeSelf();
  while (scene.pageGroup->numChildren() > 0) scene.pageGroup->children().back()->removeSelf();
}

void PageMachine::onShowWill(PageScene& scene) {
  scenetran_.amend(scene.scene->view);
  if (gal_.turnFlag == TurnFlag::SlowBlack) {
    blackFade({.time = 2, .alpha = 0});
  } else if (gal_.blackScreen) {
    // A fade back from an earlier slow black turn may have been cut short by a page change.
    gal_.blackScreen->alpha = 0;
  }
  tran(TurnFlag::Dissolve);
  shieldTouches(scene.scene->view);
}

void PageMachine::onShowDid(PageScene& scene) {
  scenetran_.pageShown();
  audiolist_.dispose();
  const std::string other = otherScene(scene.scene->name);
  if (platform_.scenes->find(other)) platform_.scenes->remove(other);
  scenes_.erase(other);
  gal_.isPaused = false;
  gal_.scChange = true;
  gal_.stashTimer("setup",
                  platform_.runtime.timers.schedule(
                      1, lifetime_.guard([this](platform::TimerEvent&) { runSetup(); })),
                  this);
  postWaitingTurn();
}

void PageMachine::runSetup() {
  if (touchShield_) touchShield_->removeSelf();
  touchShield_.reset();
  if (moduleBuilt_) module_->setup();
}

void PageMachine::teardown(PageScene& scene) {
  gal_.scChange = false;
  gal_.cancelAll();
  // A page whose create failed half way may have registered handlers: its dispose removes them.
  if (module_) module_->dispose();
  module_ = nullptr;
  moduleBuilt_ = false;
  bm_.dispose();
  plist_.dispose();
  platform_.runtime.events.removeOwner(scene.scene.get());
}

void PageMachine::bookMark(PageScene& scene, const platform::Event& event) {
  const auto* given = std::any_cast<BookmarkParams>(&event.payload);
  BookmarkParams params = given ? *given : BookmarkParams{};
  auto sceneGroup = params.group ? params.group : scene.scene->view;
  bm_.create({.sceneGroup = std::move(sceneGroup),
              .pageGroup = scene.pageGroup,
              .params = std::move(params)});
}

}  // namespace book
