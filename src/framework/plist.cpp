#include "framework/plist.hpp"

#include "framework/plist_build.hpp"
#include "framework/textmodule.hpp"
#include "framework/textmultiline.hpp"
#include "presets/sc_table.hpp"

namespace book {

Plist::Plist(platform::Display& display, platform::Runtime& runtime, platform::Log& log, Gal& gal,
             const Device& device, platform::Renderer* renderer)
    : display_(display),
      runtime_(runtime),
      log_(log),
      gal_(gal),
      device_(device),
      textimg_(display.content(), log),
      textmodule_(std::make_unique<Textmodule>(display, log, gal, device, renderer)),
      textmultiline_(std::make_unique<Textmultiline>(display, log, device, *this)) {}

void Plist::setTextRenderers(std::unique_ptr<TextRenderer> table,
                             std::unique_ptr<TextRenderer> multi) {
  textmodule_ = std::move(table);
  textmultiline_ = std::move(multi);
}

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
  if (device_.imageSuffix == "@2" || device_.pixelWidth > 2048) return "";
  return params.suffix.value_or("@2");
}

platform::GroupPtr Plist::layerFor(Build& build, const std::string& key) {
  auto& table = build.params.group;
  if (auto it = table.find(key); it != table.end() && it->second) return it->second;
  if (!build.params.pageGroup) throw StageListError("no pageGroup to receive layer " + key);
  auto layer = display_.newGroup(build.params.pageGroup);
  layer->name = "gp." + key;
  table[key] = layer;
  return layer;
}

Registry& Plist::createObj(const CreateParams& params) {
  if (params.imgMode) log_.print("******** imgMode = " + *params.imgMode + " **********");
  Build build{params, nullptr, 0, imageSuffix(params)};
  for (const auto& record : params.list) {
    ++build.index;
    if (record.group) {
      try {
        build.layer = layerFor(build, *record.group);
      } catch (const StageListError& error) {
        throw fault(build, record, error.what());
      }
    }
    if (!record.gen && !record.name) continue;
    if (!record.gen) throw fault(build, record, "a name without a gen");
    if (!record.name) throw fault(build, record, "a gen without a name");
    if (!build.layer) throw fault(build, record, "no layer named before it");
    buildKind(build, record);
  }
  build.index = 0;
  for (const auto& record : params.list) {
    ++build.index;
    if (record.group) applyLayerKeys(build, record);
  }
  return registry_;
}

void Plist::applyLayerKeys(Build& build, const StageRecord& record) {
  auto layer = build.params.group.at(*record.group);
  if (record.gen != "spine") {
    anchorgroups_.create(layer, record.gAnchor.ax, record.gAnchor.ay);
  }
  if (record.gX) layer->x = *record.gX;
  if (record.gY) layer->y = *record.gY;
  if (record.gW) layer->setWidth(*record.gW);
  if (record.gH) layer->setHeight(*record.gH);
  if (auto sx = record.gScale ? record.gScale : record.gScaleX) layer->xScale = *sx;
  if (auto sy = record.gScale ? record.gScale : record.gScaleY) layer->yScale = *sy;
  layer->alpha = record.gAlpha.value_or(1);
  layer->isVisible = record.gVisible.value_or(true);
  layer->rotation = record.gRotate.value_or(0);
}

void Plist::dispose() {
  log_.print("Dispose pList");
  spinetrigger_.dispose(registry_);
  for (const auto& [name, object] : registry_)
    if (object) object->removeSelf();
  registry_.clear();
}

void Plist::printImg(const Registry& registry) {
  log_.print("printing image");
  ScTable::kvPrint(log_, registry);
}

}  // namespace book
