/*
 * Turns one stage record into a display object. buildObject calls makeObject, which picks a
 * builder by the record's gen, and then applyProperties, which writes names, paint and transform
 * over what the builder left; paint and alpha set in a builder are therefore defaults that the
 * record's own keys can replace. Position and size belong to the builders. The finished object has
 * no parent yet, and a builder that has to give up throws KindFault. Sprites also leave their
 * sequence and sheet in Gal under the record's name.
 */
#include "framework/stage_kinds.hpp"

#include <cmath>
#include <numbers>

#include "framework/gal.hpp"

namespace book {

namespace {

constexpr const char* kImageFolder = "images/";
constexpr const char* kSpriteFolder = "sprites/";
constexpr const char* kTextImageFolder = "images/lang/";
constexpr double kCornerRadius = 12;
constexpr double kRoundRectOutline = 6;  // width of the outline that strokeClr alone gives
constexpr double kEllipseStep = 0.01;    // radians between the points of an ellipse
constexpr double kWebViewFrame = 2;
constexpr double kWebViewLabelSize = 24;

double orZero(const std::optional<double>& value) {
  return value.value_or(0);
}

// A suffix of "@2" and no extension key give "@2.png".
std::string extension(const std::string& suffix, const StageRecord& record) {
  return suffix + "." + record.extension.value_or("png");
}

platform::Color color(const Components& components) {
  return platform::colorFromComponents(components);
}

std::vector<platform::Point> ellipsePoints(double x, double y, double w, double h) {
  std::vector<platform::Point> points;
  // Steps of 0.01 up to 2 pi give 629 points, the last just short of the first. x and y are the
  // corner of the bounds: for x 10, y 20, w 100, h 50 the centre is (60, 45) and the first point
  // (110, 45).
  for (double t = 0; t < 2 * std::numbers::pi; t += kEllipseStep)
    points.push_back({x + w / 2 + (w / 2) * std::cos(t), y + h / 2 - (h / 2) * std::sin(t)});
  return points;
}

// Declared ahead because buildButton and makeObject call each other.
platform::ObjectPtr makeObject(const KindContext& context, const StageRecord& record,
                               const std::string& gen);

platform::ObjectPtr buildImage(const KindContext& context, const StageRecord& record) {
  std::string path = record.dir.value_or(kImageFolder) + record.imgFile.value_or("") +
                     extension(context.suffix, record);
  auto image = context.display.newImage(nullptr, path, orZero(record.w), orZero(record.h));
  image->x = orZero(record.x);
  image->y = orZero(record.y);
  return image;
}

// The block stays where its renderer placed it unless the record gives a position.
platform::ObjectPtr buildText(const KindContext& context, const StageRecord& record) {
  // Designated initializers must follow the order in which TextRequest declares its fields.
  TextRequest request{
      .pageGroup = context.pageGroup,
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
  TextRenderer& renderer = record.textMulti ? context.textMulti : context.textTable;
  // configText must come first: textReturn takes no arguments and so depends on the request handed
  // over here.
  renderer.configText(request);
  platform::GroupPtr block = renderer.textReturn();
  if (!block) throw KindFault("the text renderer returned no block");
  // Presence is tested, not value: an x of 0 moves the block to 0, an absent x leaves it.
  if (record.x) block->x = *record.x;
  if (record.y) block->y = *record.y;
  return block;
}

platform::ObjectPtr buildTextImg(const KindContext& context, const StageRecord& record) {
  // With name "title" and lang "eng" the key is title_eng, which serves both the size table and
  // the file name; the record's own w and h are not read.
  std::string key = *record.name + "_" + context.gal.lang;
  auto size = context.textimg.find(key);
  if (!size) throw KindFault("no text-image size for " + key);
  auto image = context.display.newImage(
      nullptr, kTextImageFolder + key + extension(context.suffix, record), size->w, size->h);
  image->x = orZero(record.x);
  image->y = orZero(record.y);
  return image;
}

// The sprite stands paused on its first frame until its page plays it. A sheet the
// platform refuses (frames outside its image, an unreadable file) stands in as a box of the
// first frame's size, so the page still builds; its entry in the sheet table is kept all the
// same, without a file, as the page reaches every sprite's sheet there.
platform::ObjectPtr buildSprite(const KindContext& context, const StageRecord& record) {
  const SheetOptions& options = record.options;
  std::string path =
      kSpriteFolder + record.imgFile.value_or("") + extension(context.suffix, record);
  platform::SpriteSequence sequence;
  if (record.start) sequence.start = *record.start;
  if (record.count) sequence.count = *record.count;
  if (record.time) sequence.time = *record.time;
  if (record.loopCount) sequence.loopCount = *record.loopCount;
  if (record.loopDirection) sequence.loopDirection = *record.loopDirection;
  // Stored by name, so a later sprite of the same name replaces this entry.
  context.gal.spriteSeq[*record.name] = sequence;

  auto sheet = context.display.newImageSheet(path, options.frames, options.sheetContentWidth,
                                             options.sheetContentHeight);
  platform::ObjectPtr sprite;
  if (sheet) {
    sprite = context.display.newSprite(nullptr, *sheet, {sequence});
  } else {
    sheet = platform::ImageSheet{.path = path,
                                 .frames = options.frames,
                                 .sheetContentWidth = options.sheetContentWidth,
                                 .sheetContentHeight = options.sheetContentHeight};
    // A frame is x, y, width, height: {0, 0, 200, 150} gives a 200 by 150 box, and no frames at
    // all a box of 0 by 0.
    std::array<int, 4> frame =
        options.frames.empty() ? std::array<int, 4>{} : options.frames.front();
    sprite = std::make_shared<platform::Image>(path, frame[2], frame[3]);
  }
  context.gal.spriteStash[*record.name] = std::make_shared<platform::ImageSheet>(*sheet);
  sprite->x = orZero(record.x);
  sprite->y = orZero(record.y);
  return sprite;
}

// A button is drawn as the kind its `shape` names, fully transparent yet touchable.
platform::ObjectPtr buildButton(const KindContext& context, const StageRecord& record) {
  std::string shape = record.shape.value_or(record.imgFile ? "imageRect" : "rect");
  // "button" would send makeObject and this function round in an endless loop, and "spine" has no
  // builder here.
  if (shape == "button" || shape == "spine")
    throw KindFault("a button cannot be drawn as \"" + shape + "\"");
  auto object = makeObject(context, record, shape);
  // applyProperties runs later, so a record's own alpha replaces this 0.
  object->alpha = 0;
  object->isHitTestable = true;
  return object;
}

// There is no web view here: the view stands as a labelled box of its size.
platform::ObjectPtr buildWebView(const KindContext& context, const StageRecord& record) {
  if (!context.display.content().resolve(*record.name))
    throw KindFault("the web resource lies outside the content root");
  context.log.print("webView " + *record.name + ": no web view on this platform, drawn as a box");
  double w = orZero(record.w), h = orZero(record.h);
  auto box = platform::place(nullptr, std::make_shared<platform::Group>(), orZero(record.x),
                             orZero(record.y));
  auto frame = context.display.newRect(box, 0, 0, w, h);
  frame->fill = {};
  frame->strokeWidth = kWebViewFrame;
  frame->stroke = platform::Paint::solid({0.5, 0.5, 0.5, 1});
  platform::TextOptions label{.text = *record.name, .fontSize = kWebViewLabelSize, .width = w};
  context.display.newText(box, label);
  return box;
}

platform::ObjectPtr makeObject(const KindContext& context, const StageRecord& record,
                               const std::string& gen) {
  auto& display = context.display;
  double x = orZero(record.x), y = orZero(record.y), w = orZero(record.w), h = orZero(record.h);
  if (gen == "imageRect") return buildImage(context, record);
  if (gen == "rect") return display.newRect(nullptr, x, y, w, h);
  if (gen == "roundRect") {
    auto rect =
        display.newRoundRect(nullptr, x, y, w, h, record.cornerRadius.value_or(kCornerRadius));
    // strokeClr alone gives the outline of 6; a numeric stroke of 3 later sets the width to 3 in
    // applyProperties.
    if (!record.strokeClr.empty()) {
      rect->strokeWidth = kRoundRectOutline;
      rect->stroke = platform::Paint::solid(color(record.strokeClr));
    }
    return rect;
  }
  if (gen == "text") return buildText(context, record);
  if (gen == "textImg") return buildTextImg(context, record);
  if (gen == "sprite") return buildSprite(context, record);
  if (gen == "snap") return platform::place(nullptr, display.newSnapshot(nullptr, w, h), x, y);
  if (gen == "button") return buildButton(context, record);
  if (gen == "imageFill") {
    auto rect = display.newRect(nullptr, x, y, w, h);
    // No folder is put in front here, so imgFile must hold the whole path.
    rect->fill =
        platform::Paint::image(record.imgFile.value_or("") + extension(context.suffix, record));
    return rect;
  }
  // The radius comes from w alone: w 80 gives 40, and h is not read.
  if (gen == "circle") return display.newCircle(nullptr, x, y, w / 2);
  if (gen == "ellipse") return display.newLine(nullptr, ellipsePoints(x, y, w, h));
  if (gen == "webView") return buildWebView(context, record);
  throw KindFault("\"" + gen + "\" names no kind");
}

// gen and name must both be present: they are read without a test.
void applyProperties(const StageRecord& record, platform::DisplayObject& object) {
  object.name = *record.name;
  auto& own = fields(object);
  own.gen = *record.gen;
  if (record.id) own.id = record.id;
  if (record.tag) own.tag = record.tag;
  if (record.dispatch) {
    own.dispatch = record.dispatch;
    own.event = false;
  }
  // buildText has already passed fill and stroke to the renderer, so text skips them here.
  if (record.gen != "text") {
    if (record.fill) {
      // Only the word "grad" is acted on; another word leaves the paint the builder gave.
      const auto* word = std::get_if<std::string>(&record.fill.value);
      if (word && *word == "grad")
        object.fill = platform::Paint::gradient(color(record.color1), color(record.color2),
                                                record.direction.value_or("down"));
      else if (const auto* components = std::get_if<Components>(&record.fill.value))
        object.fill = platform::Paint::solid(color(*components));
    }
    // Only a number sets an outline here; true or a colour, the text forms of stroke, change
    // nothing on a shape.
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
  // Rotation is added to what the builder set, while the keys around it replace.
  if (record.rotate) object.rotation += *record.rotate;
  // scale comes first so that xScale and yScale can override it: scale 2 with xScale -2 ends at -2
  // by 2, a mirrored object.
  if (record.scale) object.xScale = object.yScale = *record.scale;
  if (record.xScale) object.xScale = *record.xScale;
  if (record.yScale) object.yScale = *record.yScale;
}

}  // namespace

platform::ObjectPtr buildObject(const KindContext& context, const StageRecord& record) {
  platform::ObjectPtr object = makeObject(context, record, *record.gen);
  applyProperties(record, *object);
  return object;
}

}  // namespace book
