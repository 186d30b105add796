#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/object_fields.hpp"

namespace book {

// A colour of 1 to 4 components from 0 to 1; no components: the key is absent.
using Components = std::vector<double>;

// An anchor point {ax, ay} as fractions of the bounds; absent unless given.
struct AnchorKey {
  bool given = false;
  double ax = 0.5;
  double ay = 0.5;
  AnchorKey() = default;
  AnchorKey(double x, double y) : given(true), ax(x), ay(y) {}
  explicit operator bool() const { return given; }
};

// `fill`: a colour, or the word "grad" for a gradient from `color1` to `color2`.
struct FillKey {
  std::variant<std::monostate, Components, std::string> value;
  FillKey() = default;
  FillKey(std::initializer_list<double> color) : value(Components(color)) {}
  FillKey(const char* word) : value(std::string(word)) {}
  explicit operator bool() const { return value.index() != 0; }
};

// `stroke`: an outline width on shapes; on text, true (outlined) or an outline colour.
struct StrokeKey {
  std::variant<std::monostate, double, bool, Components> value;
  StrokeKey() = default;
  StrokeKey(int width) : value(static_cast<double>(width)) {}
  StrokeKey(double width) : value(width) {}
  StrokeKey(bool outlined) : value(outlined) {}
  StrokeKey(std::initializer_list<double> color) : value(Components(color)) {}
  explicit operator bool() const { return value.index() != 0; }
};

// The frame layout of a sprite sheet, as the image-sheet loader takes it; no frames: absent.
struct SheetOptions {
  std::vector<std::array<int, 4>> frames;  // x, y, width, height
  int sheetContentWidth = 0;
  int sheetContentHeight = 0;
};

struct AttachPair {
  std::string slot;
  std::string attachment;
};

struct BoneRotation {
  std::string name;
  double rotation = 0;
};

// One descriptor of a stage list. Every key is optional; an absent key and a key of 0 differ.
// Written with designated initializers, keys in the order below.
struct StageRecord {
  std::optional<std::string> gen;
  std::optional<std::string> name;
  std::optional<std::string> group;
  std::optional<RecordValue> id;
  std::optional<RecordValue> tag;
  std::optional<Dispatch> dispatch;
  std::optional<double> x, y, w, h;
  AnchorKey anchor;
  std::optional<double> alpha;
  std::optional<bool> visible;
  std::optional<double> rotate;
  std::optional<double> scale, xScale, yScale;

  // Paint.
  FillKey fill;
  Components color1, color2;
  std::optional<std::string> direction;
  StrokeKey stroke;
  Components strokeClr;
  std::optional<double> cornerRadius;
  std::optional<std::string> shape;
  std::optional<std::string> effect;
  std::optional<std::string> mode;

  // Images and sprites.
  std::optional<std::string> imgFile;
  std::optional<std::string> dir;
  std::optional<std::string> extension;
  SheetOptions options;
  std::optional<int> start, count;
  std::optional<double> time;
  std::optional<int> loopCount;
  std::optional<std::string> loopDirection;

  // Text. `textStart` and `textEnd` also carry the captions of field-guide images, which
  // only their page reads.
  std::optional<bool> textMulti;
  std::optional<std::string> file;
  std::optional<std::string> pageText;
  std::optional<int> textStart, textEnd;
  std::optional<std::string> font;
  std::optional<std::string> bold;
  std::optional<double> fontSize;
  std::optional<bool> textBox;
  Components tbColor;
  std::optional<std::variant<int, std::string>> part;
  std::optional<std::string> txtJustify;
  std::optional<double> space, lineSpace;

  // Layer keys, applied to the record's layer after the whole list is built.
  AnchorKey gAnchor;
  std::optional<double> gX, gY, gW, gH;
  std::optional<double> gScale, gScaleX, gScaleY;
  std::optional<double> gAlpha;
  std::optional<bool> gVisible;
  std::optional<double> gRotate;

  // Skeleton records (`dir` above names the folder of their images).
  std::optional<std::string> data;
  std::optional<std::string> suffix;
  std::vector<AttachPair> attach;
  Components tint;
  std::optional<BoneRotation> setRotation;
  std::optional<std::string> scheme;
  std::optional<std::string> pose;
  std::optional<bool> flipX, flipY;
  std::optional<bool> debug;
};

using StageList = std::vector<StageRecord>;

// The two records a stage list holds most: an image `name` of `w` x `h` centred at (x, y),
// drawn from `file` (a path below the images folder) and filled with `tint` when one is given,
// and a skeleton `name` of the data `data` at (x, y), scaled by `scale`. Further keys are set
// on the returned record.
StageRecord imageRecord(const std::string& name, const std::string& file, double x, double y,
                        double w, double h, const Components& tint = {});
StageRecord skeletonRecord(const std::string& name, const std::string& data, double x, double y,
                           double scale);
// Adds `records` at the end of `list`, in their order: a list written in runs.
void append(StageList& list, StageList records);

}  // namespace book
