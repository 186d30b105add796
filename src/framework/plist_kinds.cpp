/*
 * Turns one stage-list record into a display object, picked by the record's gen string. buildKind
 * drives the work: makeObject chooses the builder, applyProperties lays the shared keys over the
 * result, and then come touch, anchor, layer and registry, in that order. Shapes, images and
 * sprites are made without a parent and join the current layer only at the end. A spine record
 * leaves this path at once and is handed to the spine trigger with a holder group. A record that
 * cannot be built ends in a thrown fault, before its object is registered.
 */
#include <cmath>
#include <numbers>

#include "framework/plist.hpp"
#include "framework/plist_build.hpp"

namespace book {

namespace {

double orZero(const std::optional<double>& value) {
  return value.value_or(0);
}

// The tail of an image path: suffix "@2" with no extension in the record gives "@2.png".
std::string extension(const std::string& suffix, const StageRecord& record) {
  return suffix + "." + record.extension.value_or("png");
}

platform::Color color(const Components& components) {
  return platform::colorFromComponents(components);
}

// Here x and y are the top left corner of the bounding box, not the centre. With x = y = 0, w =
// 100 and h = 50 the first point is (100, 25). The step of 0.01 gives 629 points, up to t = 6.28;
// the first point is not repeated at the end.
std::vector<platform::Point> ellipsePoints(double x, double y, double w, double h) {
  std::vector<platform::Point> points;
  for (double t = 0; t < 2 * std::numbers::pi; t += 0.01)
    points.push_back({x + w / 2 + (w / 2) * std::cos(t), y + h / 2 - (h / 2) * std::sin(t)});
  return points;
}

}  // namespace

// Needs gen, name and the current layer to be set, as all three are dereferenced unchecked. A
// repeated name replaces the registry entry, while the earlier object is not taken out of its
// layer here.
platform::ObjectPtr Plist::buildKind(Build& build, const StageRecord& record) {
  const std::string& gen = *record.gen;
  if (gen == "spine") return buildSpine(build, record);
  platform::ObjectPtr object = makeObject(build, record, gen);
  applyProperties(record, *object);
  // Must follow applyProperties, which stores the dispatch and resets the event flag that addEvent
  // tests.
  if (record.dispatch) addEvent(object);
  if (record.anchor) {
    anchorgroups_.create(object, record.anchor.ax, record.anchor.ay);
    // The position is written again once the anchor is made. A text record without its own x or y
    // is left out, since writing 0 would discard the position its block already has.
    if (gen != "text" || record.x) object->x = orZero(record.x);
    if (gen != "text" || record.y) object->y = orZero(record.y);
  }
  build.layer->insert(object);
  registry_[*record.name] = object;
  return object;
}

// Runs after the builder, so a key given in the record wins over what the builder set: an alpha in
// a button record replaces the button's 0, and a numeric stroke replaces the 6 of a roundRect.
void Plist::applyProperties(const StageRecord& record, platform::DisplayObject& object) {
  object.name = *record.name;
  auto& own = fields(object);
  own.gen = *record.gen;
  if (record.id) own.id = record.id;
  if (record.tag) own.tag = record.tag;
  if (record.dispatch) {
    own.dispatch = record.dispatch;
    // addEvent returns early when this flag is true, so it has to be false for the listener to be
    // added.
    own.event = false;
  }
  // Text gets its fill and stroke through the TextRequest in buildText instead.
  if (record.gen != "text") {
    if (record.fill) {
      // The fill is either a word or colour components. "grad" builds a gradient from color1 and
      // color2, downwards unless a direction is given; another word leaves the object's fill as it
      // was.
      const auto* word = std::get_if<std::string>(&record.fill.value);
      if (word && *word == "grad")
        object.fill = platform::Paint::gradient(color(record.color1), color(record.color2),
                                                record.direction.value_or("down"));
      else if (const auto* components = std::get_if<Components>(&record.fill.value))
        object.fill = platform::Paint::solid(platform::colorFromComponents(*components));
    }
    // The stroke key counts here only when it holds a number, which is the width; the colour comes
    // from strokeClr.
    if (record.stroke)
      if (const auto* width = std::get_if<double>(&record.stroke.value)) {
        object.strokeWidth = *width;
        object.stroke = platform::Paint::solid(color(record.strokeClr));
      }
  }
  if (record.effect) object.effect = "filter." + *record.effect;
  if (record.mode) object.blendMode = *record.mode;
  if (record.alpha) object.alpha = *record.alpha;
  if (record.visible) object.isVisible = *record.visible;
  // Added to the rotation the object already has, unlike the keys around it, which overwrite.
  if (record.rotate) object.rotation += *record.rotate;
  // The common scale goes first so that a single axis can override it: scale 2 with xScale -2 ends
  // as xScale -2 and yScale 2.
  if (record.scale) object.xScale = object.yScale = *record.scale;
  if (record.xScale) object.xScale = *record.xScale;
  if (record.yScale) object.yScale = *record.yScale;
}

platform::ObjectPtr Plist::buildImage(Build& build, const StageRecord& record) {
  std::string path = record.dir.value_or("images/") + record.imgFile.value_or("") +
                     extension(build.suffix, record);
  auto image = display_.newImage(nullptr, path, orZero(record.w), orZero(record.h));
  image->x = orZero(record.x);
  image->y = orZero(record.y);
  return image;
}

// setTextRenderers must have supplied the renderer chosen here, as the pointer is dereferenced
// unchecked. The request has to be configured before textReturn is asked for the block.
platform::ObjectPtr Plist::buildText(Build& build, const StageRecord& record) {
  TextRequest request{
      .pageGroup = build.params.pageGroup,
      .textFile = record.file,
      .txtWidth = record.w,
      .pageText = record.pageText,
      .textStart = record.textStart,
      .textEnd = record.textEnd,
      .fill = record.fill,
      .color1 = record.color1,
      .color2 = record.color2,
      .direction = record.direction,
      .stroke = record.stroke,
      .font = record.font,
      .bold = record.bold,
      .fontSize = record.fontSize,
      .anchor = record.anchor,
      .textBox = record.textBox,
      .tbColor = record.tbColor,
      .part = record.part,
      .txtJustify = record.txtJustify,
      .space = record.space,
      .lineSpace = record.lineSpace,
  };
  TextRenderer& renderer = record.textMulti ? *textmultiline_ : *textmodule_;
  renderer.configText(request);
  platform::GroupPtr block = renderer.textReturn();
  if (!block) throw fault(build, record, "the text renderer returned no block");
  // Set only when given, so the block otherwise keeps the position it came with.
  if (record.x) block->x = *record.x;
  if (record.y) block->y = *record.y;
  return block;
}

// The image is looked up per language: name "title" with language "en" gives the key "title_en",
// used for both the size table and the file name. The size comes from that table, so w and h of
// the record have no effect here.
platform::ObjectPtr Plist::buildTextImg(Build& build, const StageRecord& record) {
  std::string key = *record.name + "_" + gal_.lang;
  auto size = textimg_.find(key);
  if (!size) throw fault(build, record, "no text-image size for " + key);
  auto image = display_.newImage(nullptr, "images/lang/" + key + extension(build.suffix, record),
                                 size->w, size->h);
  image->x = orZero(record.x);
  image->y = orZero(record.y);
  return image;
}

// The sprite stands paused on its first frame until its page plays it. A sheet the
// platform refuses (frames outside its image, an unreadable file) stands in as a box of the
// first frame's size, so the page still builds.
platform::ObjectPtr Plist::buildSprite(Build& build, const StageRecord& record) {
  const SheetOptions& options = record.options;
  std::string path = "sprites/" + record.imgFile.value_or("") + extension(build.suffix, record);
  platform::SpriteSequence sequence;
  if (record.start) sequence.start = *record.start;
  if (record.count) sequence.count = *record.count;
  if (record.time) sequence.time = *record.time;
  if (record.loopCount) sequence.loopCount = *record.loopCount;
  if (record.loopDirection) sequence.loopDirection = *record.loopDirection;
  // Stored under the record's name before the sheet is loaded, so the sequence is there even when
  // the sheet is refused; spriteStash gets an entry only for a loaded sheet.
  gal_.spriteSeq[*record.name] = sequence;

  auto sheet = display_.newImageSheet(path, options.frames, options.sheetContentWidth,
                                      options.sheetContentHeight);
  platform::ObjectPtr sprite;
  if (sheet) {
    gal_.spriteStash[*record.name] = std::make_shared<platform::ImageSheet>(*sheet);
    sprite = display_.newSprite(nullptr, *sheet, {sequence});
  } else {
    // With no frames listed the box is 0 by 0.
    std::array<int, 4> frame =
        options.frames.empty() ? std::array<int, 4>{} : options.frames.front();
    sprite = std::make_shared<platform::Image>(path, frame[2], frame[3]);
  }
  sprite->x = orZero(record.x);
  sprite->y = orZero(record.y);
  return sprite;
}

// The holder is registered before the skeleton is created, so a throw from create would leave its
// entry behind. Of the shared keys only tag is applied here, since buildKind returns before
// applyProperties, and the layer is passed on to the trigger.
platform::ObjectPtr Plist::buildSpine(Build& build, const StageRecord& record) {
  auto holder = std::make_shared<platform::Group>();
  registry_[*record.name] = holder;
  auto& own = fields(*holder);
  own.spine = spinetrigger_.create(record, build.layer, holder);
  if (record.tag) own.tag = record.tag;
  return holder;
}

// Also called by buildButton with the shape in place of the record's gen, so the choice must rest
// on the gen argument and not on record.gen.
platform::ObjectPtr Plist::makeObject(Build& build, const StageRecord& record,
                                      const std::string& gen) {
  double x = orZero(record.x), y = orZero(record.y), w = orZero(record.w), h = orZero(record.h);
  if (gen == "imageRect") return buildImage(build, record);
  if (gen == "rect") return display_.newRect(nullptr, x, y, w, h);
  if (gen == "roundRect") {
    auto rect = display_.newRoundRect(nullptr, x, y, w, h, record.cornerRadius.value_or(12));
    if (!record.strokeClr.empty()) {
      rect->strokeWidth = 6;
      rect->stroke = platform::Paint::solid(color(record.strokeClr));
    }
    return rect;
  }
  if (gen == "text") return buildText(build, record);
  if (gen == "textImg") return buildTextImg(build, record);
  if (gen == "sprite") return buildSprite(build, record);
  if (gen == "snap") return platform::place(nullptr, display_.newSnapshot(nullptr, w, h), x, y);
  if (gen == "button") return buildButton(build, record);
  if (gen == "imageFill") {
    auto rect = display_.newRect(nullptr, x, y, w, h);
    rect->fill =
        platform::Paint::image(record.imgFile.value_or("") + extension(build.suffix, record));
    return rect;
  }
  // Only w counts, as the diameter: w = 80 gives radius 40.
  if (gen == "circle") return display_.newCircle(nullptr, x, y, w / 2);
  if (gen == "ellipse") return display_.newLine(nullptr, ellipsePoints(x, y, w, h));
  if (gen == "webView") return buildWebView(build, record);
  throw fault(build, record, "\"" + gen + "\" names no kind");
}

// A button is drawn as the kind its `shape` names, fully transparent yet touchable.
platform::ObjectPtr Plist::buildButton(Build& build, const StageRecord& record) {
  std::string shape = record.shape.value_or(record.imgFile ? "imageRect" : "rect");
  // "button" would call back into this method without end, and makeObject has no branch for
  // "spine".
  if (shape == "button" || shape == "spine")
    throw fault(build, record, "a button cannot be drawn as \"" + shape + "\"");
  auto object = makeObject(build, record, shape);
  object->alpha = 0;
  object->isHitTestable = true;
  return object;
}

// There is no web view here: the view stands as a labelled box of its size.
platform::ObjectPtr Plist::buildWebView(Build& build, const StageRecord& record) {
  // The record's name doubles as the path of the web resource.
  if (!display_.content().resolve(*record.name))
    throw fault(build, record, "the web resource lies outside the content root");
  log_.print("webView " + *record.name + ": no web view on this platform, drawn as a box");
  double w = orZero(record.w), h = orZero(record.h);
  auto box = platform::place(nullptr, std::make_shared<platform::Group>(), orZero(record.x),
                             orZero(record.y));
  // Frame and label are children of the box, so they use its local coordinates and move with it.
  auto frame = display_.newRect(box, 0, 0, w, h);
  frame->fill = {};
  frame->strokeWidth = 2;
  frame->stroke = platform::Paint::solid({0.5, 0.5, 0.5, 1});
  platform::TextOptions label{.text = *record.name, .fontSize = 24, .width = w};
  display_.newText(box, label);
  return box;
}

}  // namespace book
