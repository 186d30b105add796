/*
 * Builds display objects from stage lists and connects their touches to events or functions.
 * Building takes two passes over a list: the first makes the layers and fills them, the second
 * applies the layers' own keys. Objects go into one registry by name, which is shared by all
 * builds until dispose empties it. A touch on an object with a listener comes back through one
 * handler, which looks up the object's dispatch in its fields; enabling and disabling add or
 * remove that listener and leave the dispatch in place.
 */
#include "framework/plist.hpp"

#include <cstdio>

#include "framework/stage_kinds.hpp"
#include "framework/textmodule.hpp"
#include "framework/textmultiline.hpp"
#include "framework/value_text.hpp"

namespace book {

namespace {

constexpr const char* kDefaultImageSuffix = "@2";
// Above this long side in pixels the set without suffix is drawn.
constexpr double kDoubleSetMaxPixelWidth = 2048;

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string dispatchText(const Dispatch& dispatch) {
  if (const auto* event = std::get_if<std::string>(&dispatch)) return *event;
  return "function";
}

}  // namespace

Plist::Plist(platform::Display& display, platform::Runtime& runtime, platform::Log& log, Gal& gal,
             const Device& device, platform::Renderer* renderer)
    : display_(display),
      runtime_(runtime),
      log_(log),
      gal_(gal),
      device_(device),
      spinetrigger_(display, runtime, log, gal, device),
      textimg_(display.content(), log),
      textmodule_(std::make_unique<Textmodule>(display, log, gal, device, renderer)),
      textmultiline_(std::make_unique<Textmultiline>(
          display, log, device, [this](const platform::ObjectPtr& word) { enable(word, true); })) {}

// Both must be non-null, because building any record other than a skeleton dereferences them. The
// word-enabling callback given to the multiline renderer in the constructor is not passed on to
// its replacement.
void Plist::setTextRenderers(std::unique_ptr<TextRenderer> table,
                             std::unique_ptr<TextRenderer> multi) {
  textmodule_ = std::move(table);
  textmultiline_ = std::move(multi);
}

// Returns the error for the caller to throw. The index counts from 1 and absent parts are left
// out, as in: stage list, record 3 gen "text" name "title": no layer named before it.
StageListError Plist::fault(const Build& build, const StageRecord& record,
                            const std::string& message) {
  std::string where = build.params.imgMode ? "stage list \"" + *build.params.imgMode + "\""
                                           : std::string("stage list");
  where += ", record " + std::to_string(build.index);
  if (record.gen) where += " gen \"" + *record.gen + "\"";
  if (record.name) where += " name \"" + *record.name + "\"";
  return StageListError(where + ": " + message);
}

// Empty where the platform draws from its "@2" set itself, or where the screen is wide
// enough for the set without suffix; otherwise the caller's suffix, "@2" by default.
std::string Plist::imageSuffix(const CreateParams& params) const {
  // The comparison is strict: a screen of exactly 2048 pixels still gets the suffix, one of 2049
  // does not.
  if (device_.imageSuffix == "@2" || device_.pixelWidth > kDoubleSetMaxPixelWidth) return "";
  return params.suffix.value_or(kDefaultImageSuffix);
}

platform::GroupPtr Plist::layerFor(Build& build, const std::string& key) {
  auto& table = build.params.group;
  // A key whose entry is null counts as absent, so its layer is made anew.
  if (auto it = table.find(key); it != table.end() && it->second) return it->second;
  if (!build.params.pageGroup) throw StageListError("no pageGroup to receive layer " + key);
  auto layer = display_.newGroup(build.params.pageGroup);
  layer->name = "gp." + key;
  // Stored so that later records with this key, and the second pass, find the same layer.
  table[key] = layer;
  return layer;
}

Registry& Plist::createObj(const CreateParams& params) {
  if (params.imgMode) log_.print("******** imgMode = " + *params.imgMode + " **********");
  Build build{params, nullptr, 0, imageSuffix(params)};
  for (const auto& record : params.list) {
    ++build.index;
    // The layer stays current for the records that follow, so a run of objects needs to name its
    // group only once.
    if (record.group) {
      try {
        build.layer = layerFor(build, *record.group);
      } catch (const StageListError& error) {
        // Thrown again with the record's position, which layerFor does not put in its message.
        throw fault(build, record, error.what());
      }
    }
    // A record with neither only selects a layer or sets its keys.
    if (!record.gen && !record.name) continue;
    if (!record.gen) throw fault(build, record, "a name without a gen");
    if (!record.name) throw fault(build, record, "a gen without a name");
    if (!build.layer) throw fault(build, record, "no layer named before it");
    buildRecord(build, record);
  }
  // The second pass waits until every object is in place, so anchoring and sizing work on filled
  // layers. The index restarts to match the records again.
  build.index = 0;
  for (const auto& record : params.list) {
    ++build.index;
    if (record.group) applyLayerKeys(build, record);
  }
  return registry_;
}

void Plist::buildRecord(Build& build, const StageRecord& record) {
  // Skeletons take their own path: they get a holder, and the anchor, position and touch steps
  // below do not apply to them.
  if (record.gen == "spine") {
    buildSpine(build, record);
    return;
  }
  KindContext context{.display = display_,
                      .log = log_,
                      .gal = gal_,
                      .textimg = textimg_,
                      .textTable = *textmodule_,
                      .textMulti = *textmultiline_,
                      .pageGroup = build.params.pageGroup,
                      .suffix = build.suffix};
  platform::ObjectPtr object;
  try {
    object = buildObject(context, record);
  } catch (const KindFault& error) {
    throw fault(build, record, error.what());
  }
  if (record.dispatch) addEvent(object);
  if (record.anchor) {
    // Anchoring comes before the position, so the coordinates assigned next are the ones that
    // stand.
    anchorgroups_.create(object, record.anchor.ax, record.anchor.ay);
    // A text block without a position keeps the place its renderer gave it.
    if (record.gen != "text" || record.x) object->x = record.x.value_or(0);
    if (record.gen != "text" || record.y) object->y = record.y.value_or(0);
  }
  build.layer->insert(object);
  registry_[*record.name] = object;
}

void Plist::buildSpine(Build& build, const StageRecord& record) {
  auto holder = std::make_shared<platform::Group>();
  registry_[*record.name] = holder;
  auto& own = fields(*holder);
  // The holder is not inserted here; the trigger receives it together with the current layer.
  own.spine = spinetrigger_.create(record, build.layer, holder);
  if (record.tag) own.tag = record.tag;
}

void Plist::applyLayerKeys(Build& build, const StageRecord& record) {
  // The first pass has already put this key in the table, so the lookup finds it.
  auto layer = build.params.group.at(*record.group);
  if (record.gen != "spine") {
    anchorgroups_.create(layer, record.gAnchor.ax, record.gAnchor.ay);
  }
  // Absent position, size and scale keys leave the layer as it is, but alpha, visibility and
  // rotation fall back to 1, true and 0. When several records name one layer, the last therefore
  // decides those three: gAlpha 0.5 followed by a record without it ends at 1.
  if (record.gX) layer->x = *record.gX;
  if (record.gY) layer->y = *record.gY;
  if (record.gW) layer->setWidth(*record.gW);
  if (record.gH) layer->setHeight(*record.gH);
  // The common scale wins over the single axes: gScale 2 with gScaleX 3 gives 2 on both.
  if (auto sx = record.gScale ? record.gScale : record.gScaleX) layer->xScale = *sx;
  if (auto sy = record.gScale ? record.gScale : record.gScaleY) layer->yScale = *sy;
  layer->alpha = record.gAlpha.value_or(1);
  layer->isVisible = record.gVisible.value_or(true);
  layer->rotation = record.gRotate.value_or(0);
}

void Plist::dispose() {
  log_.print("Dispose pList");
  // Must run before the registry is cleared, since it is handed the registered objects.
  spinetrigger_.dispose(registry_);
  for (const auto& [name, object] : registry_)
    if (object) object->removeSelf();
  registry_.clear();
}

void Plist::printImg(const Registry& registry) {
  log_.print("printing image");
  kvPrint(log_, registry);
}

// ---- The touch convention ----------------------------------------------------------------

bool Plist::onTouch(platform::TouchEvent& touch) {
  auto object = touch.target;
  if (!object) return false;
  auto& own = fields(*object);
  // Recorded in every phase, even for an object without a dispatch.
  own.tX = touch.x;
  own.tY = touch.y;
  // Only the start of a touch triggers anything; later phases just update the position and are
  // reported as unhandled.
  if (touch.phase != platform::TouchPhase::Began || !own.dispatch) return false;
  // Read at the moment of the touch: handlers may change an object's dispatch.
  Dispatch dispatch = *own.dispatch;
  log_.print("onTap, dispatch = " + object->name + " " + dispatchText(dispatch) + " " +
             number(touch.x) + " " + number(touch.y));
  if (const auto* event = std::get_if<std::string>(&dispatch)) {
    runtime_.events.dispatch({*event, object, {}});
  } else if (const auto& function = std::get<DispatchFn>(dispatch)) {
    // The function comes from the local copy, so a handler that replaces the object's dispatch
    // does not destroy the function being run. An empty function is skipped, yet the touch still
    // counts as handled.
    function(TapRecord{object->name, object, function, touch.phase});
  }
  return true;
}

void Plist::addEvent(const platform::ObjectPtr& object) {
  if (!object) return;
  auto& own = fields(*object);
  // Keeps a repeated enable from attaching a second listener, which would fire the dispatch twice
  // per touch.
  if (own.event == true) return;
  own.event = true;
  own.touchListener = object->addTouchListener(
      lifetime_.guard([this](platform::TouchEvent& touch) { return onTouch(touch); }));
}

void Plist::removeEvent(const platform::ObjectPtr& object) {
  if (!object) return;
  auto& own = fields(*object);
  // Also true for an object that never had a listener, as the flag is then unset.
  if (own.event != true) {
    log_.print("Alert! " + object->name + " doesn't have an event to remove");
    return;
  }
  own.event = false;
  object->removeTouchListener(own.touchListener);
  own.touchListener = 0;
}

// A group with children is walked; a group that has a dispatch of its own (a tappable text
// block) is switched as well, so that it can be locked like any other target.
void Plist::enable(const platform::ObjectPtr& target, bool flag) {
  if (!target) return;
  if (auto* group = dynamic_cast<platform::Group*>(target.get())) {
    const auto children = group->children();
    for (const auto& child : children) enable(child, flag);
  }
  // Plain objects stop here, so disabling a whole group does not log an alert for each picture
  // without a dispatch.
  if (!fields(*target).dispatch) return;
  if (flag)
    addEvent(target);
  else
    removeEvent(target);
}

}  // namespace book
