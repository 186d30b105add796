#include "book/page_machine.hpp"

#include <exception>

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

PageMachine::~PageMachine() = default;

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
  gal_.blackFade = [this](BlackFadeOptions options) { blackFade(options); };
  gal_.changePage = [this](PageArg arg) { changePage(arg); };
  gal_.partPlay = [this](PageArg arg) { partPlay(arg); };
  gal_.voPlay = [this](VoOptions options) { voPlay(options); };
  gal_.tran = [this](const std::string& flag, TranOptions options) { tran(flag, options); };
  platform_.scenes->registerEffect("custom", kBlackEffect);
}

void PageMachine::start() {
  switchTo(otherScene(platform_.scenes->currentName()));
}

void PageMachine::changePage(const PageArg& arg) {
  PageId target;
  const auto* number = std::get_if<int>(&gal_.pageCur);
  if (!arg) {
    if (!number || *number >= gal_.pageNum) {
      platform_.log.print("changePage: no page after " + pageIdText(gal_.pageCur));
      return;
    }
    target = *number + 1;
  } else if (isWord(*arg, "back")) {
    if (!number) {
      platform_.log.print("changePage: no page before " + pageIdText(gal_.pageCur));
      return;
    }
    target = *number == 1 ? PageId(std::string("cover")) : PageId(*number - 1);
  } else {
    target = *arg;
  }
  std::string path = pageModulePath(pageIdText(target));
  if (!pages_.has(path)) {
    platform_.log.print("changePage: no page module " + path);
    return;
  }
  if (number && *number <= gal_.pageNum) gal_.pageLast = gal_.pageCur;
  gal_.pageCur = target;
  partCounter_ = 0;
  gal_.part.reset();
  ++pageChanges_;
  switchTo(otherScene(platform_.scenes->currentName()));
}

void PageMachine::partPlay(const PageArg& arg) {
  ++partCounter_;
  const int changesBefore = pageChanges_;
  if (arg) {
    const auto* index = std::get_if<int>(&*arg);
    if (!module_ || !index || *index < 1 || *index > static_cast<int>(module_->part.size())) {
      platform_.log.print("partPlay: no part " + pageIdText(*arg));
      return;
    }
    auto run = module_->part[*index - 1];
    if (run) run();
    if (pageChanges_ == changesBefore) gal_.part = *arg;
    return;
  }
  if (!module_ || partCounter_ > static_cast<int>(module_->part.size())) {
    changePage(std::nullopt);
    return;
  }
  const int counter = partCounter_;
  auto run = module_->part[counter - 1];
  if (run) run();
  // A part that turned the page leaves the next page's part unset.
  if (pageChanges_ == changesBefore) gal_.part = counter;
}

void PageMachine::voPlay(const VoOptions& options) {
  audiolist_.vo(
      {.name = gal_.lang + "_" + pageIdText(gal_.pageCur) + "_" + std::to_string(partCounter_),
       .delay = options.delay,
       .complete = options.complete});
}

void PageMachine::tran(const std::string& flag, const TranOptions& options) {
  gal_.fadeTime = options.fadeTime;
  gal_.fadeClr = options.fadeClr;
  gal_.black = flag == "black";
  gal_.curl = flag == "curl";
  gal_.book = flag == "book";
  gal_.dissolve = flag == "dissolve";
  gal_.noTran = flag == "noTran";
  gal_.slowBlack = flag == "slowBlack";
}

void PageMachine::blackFade(const BlackFadeOptions& options) {
  animpresets_.create({.obj = gal_.blackScreen,
                       .time = options.time,
                       .alpha = options.alpha,
                       .onComplete = options.onComplete});
}

void PageMachine::switchTo(const std::string& name) {
  // The running switch still has both scenes; the turn must start from the page it shows.
  if (platform_.scenes->switching()) {
    switchPending_ = true;
    return;
  }
  const std::string outgoing = otherScene(name);
  sceneObject(name);
  const bool turnEffect = gal_.black || gal_.curl || gal_.book || gal_.dissolve;
  if (turnEffect) capture_ = captureScreen();

  if (gal_.black) {
    setCustomEffect(kBlackEffect);
    effect_ = {"custom", 300};
  } else if (turnEffect) {
    setCustomEffect(kTurnEffect);
    effect_ = {"custom", 500};
  } else if (gal_.noTran) {
    effect_ = {"crossFade", 1};
  } else if (gal_.slowBlack) {
    const double fadeTime = gal_.fadeTime.value_or(1);
    gal_.fadeTime.reset();
    effect_ = {"crossFade", 1};
    audiolist_.fadeOut({.time = fadeTime * 1000});
    blackFade({.time = fadeTime,
               .alpha = 1,
               .onComplete = [this, name](const platform::ObjectPtr&) { requestSwitch(name); }});
    return;
  }
  if (turnEffect && scenes_.count(outgoing)) {
    platform_.runtime.events.dispatch({.name = outgoing});
  }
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
  image->pixels = platform_.renderer ? platform_.renderer->capture() : nullptr;
  if (!image->pixels) image->pixels = std::make_shared<platform::PixelImage>();
  return platform::place<platform::DisplayObject>(platform_.stage.top, image, device_.screenCenterX,
                                                  device_.screenCenterY);
}

PageScene& PageMachine::sceneObject(const std::string& name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return *it->second;
  auto find = [this, name]() -> PageScene* {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
  };
  PageSceneHandlers handlers{
      .create =
          [this, find] {
            if (auto* scene = find()) onCreate(*scene);
          },
      .show =
          [this, find](platform::ScenePhase phase) {
            if (auto* scene = find()) onShow(*scene, phase);
          },
      .hide =
          [this, find](platform::ScenePhase phase) {
            if (auto* scene = find(); scene && phase == platform::ScenePhase::Will)
              teardown(*scene);
          },
      .destroy = [] {},
      .bookMark =
          [this, find](const platform::Event& event) {
            if (auto* scene = find()) bookMark(*scene, event);
          },
      .tranSC =
          [this, find] {
            if (auto* scene = find()) tranSC(*scene);
          },
  };
  auto scene =
      std::make_unique<PageScene>(name, platform_.runtime.events, platform_.display.newGroup(),
                                  platform_.display.newGroup(), std::move(handlers));
  platform_.scenes->add(scene->scene());
  return *(scenes_[name] = std::move(scene));
}

void PageMachine::onCreate(PageScene& scene) {
  scene.view()->insert(0, scene.pageGroup());
  const std::string id = pageIdText(gal_.pageCur);
  const std::string path = pageModulePath(id);
  module_ = pages_.load(path);
  if (!module_) {
    platform_.log.print("no page module " + path + ": the page stays empty");
  } else {
    std::string failure;
    try {
      module_->create({.pageGroup = scene.pageGroup()});
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (!failure.empty()) {
      platform_.log.print("page " + id + " failed to build: " + failure);
      module_ = nullptr;
      while (scene.pageGroup()->numChildren() > 0)
        scene.pageGroup()->children().back()->removeSelf();
    }
  }
  // A page without a module keeps the default HUD, so the reader can still leave it.
  if (!module_ || module_->showBM != false) bookMark(scene, {});
}

void PageMachine::onShow(PageScene& scene, platform::ScenePhase phase) {
  if (phase == platform::ScenePhase::Will) {
    scenetran_.amend(scene.view());
    if (gal_.slowBlack) {
      blackFade({.time = 2, .alpha = 0});
    } else if (gal_.blackScreen) {
      // A fade back from an earlier slow black turn may have been cut short by a page change.
      gal_.blackScreen->alpha = 0;
    }
    tran("dissolve", {});
    return;
  }
  audiolist_.dispose();
  const std::string other = otherScene(scene.name());
  if (platform_.scenes->find(other)) platform_.scenes->remove(other);
  scenes_.erase(other);
  gal_.isPaused = false;
  gal_.scChange = true;
  gal_.stashTimer("setup", platform_.runtime.timers.schedule(1, [this](platform::TimerEvent&) {
    if (module_) module_->setup();
  }));
  if (switchPending_) {
    switchPending_ = false;
    // Posted work runs at the start of the next frame, before that frame's timers: the
    // turn begins before the shown page's setup, and its teardown cancels that setup.
    platform_.runtime.post([this] { switchTo(otherScene(platform_.scenes->currentName())); });
  }
}

void PageMachine::teardown(PageScene& scene) {
  gal_.scChange = false;
  gal_.cancelAll();
  if (module_) module_->dispose();
  module_ = nullptr;
  bm_.dispose();
  plist_.dispose();
  scene.stopListening();
}

void PageMachine::bookMark(PageScene& scene, const platform::Event& event) {
  const auto* given = std::any_cast<BookmarkParams>(&event.payload);
  const BookmarkParams params = given ? *given : BookmarkParams{};
  bm_.create({.sceneGroup = params.group ? params.group : scene.view(),
              .pageGroup = scene.pageGroup(),
              .params = params});
}

void PageMachine::tranSC(PageScene& scene) {
  scenetran_.create({.obj = capture_, .tether = scene.view()});
}

}  // namespace book
