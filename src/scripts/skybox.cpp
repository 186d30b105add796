/*
 * Shows a cube of images by bending flat sprites into perspective. The constructor makes the
 * display object, cuts the chosen faces into cells and ends in `setFieldOfView`, which derives the
 * scale and runs the first projection. Later changes of angle or field of view also end in
 * `project`, which works from the cells' fixed corners in space, so repeated turns add up no
 * rounding error.
 */
#include "scripts/skybox.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/display.hpp"

namespace book {

namespace {

// A face seen from inside the cube: its image's top-left corner lies at `start`, the image's
// x axis runs along `xOffset` and its y axis (downward) along `yOffset`.
struct FaceGeometry {
  std::string name;
  // The offsets span the whole side of 2 units: for "front", start (-1, 1, 1) plus both offsets
  // gives the opposite corner (1, -1, 1).
  SkyboxPoint start, xOffset, yOffset;
};

const std::vector<FaceGeometry>& faceTable() {
  static const std::vector<FaceGeometry> table{
      {"up", {-1, 1, -1}, {2, 0, 0}, {0, 0, 2}},    {"down", {-1, -1, 1}, {2, 0, 0}, {0, 0, -2}},
      {"front", {-1, 1, 1}, {2, 0, 0}, {0, -2, 0}}, {"back", {1, 1, -1}, {-2, 0, 0}, {0, -2, 0}},
      {"left", {-1, 1, -1}, {0, 0, 2}, {0, -2, 0}}, {"right", {1, 1, 1}, {0, 0, -2}, {0, -2, 0}},
  };
  return table;
}

const FaceGeometry* geometryOf(const std::string& name) {
  for (const auto& face : faceTable())
    if (face.name == name) return &face;
  return nullptr;
}

SkyboxPoint operator+(SkyboxPoint a, SkyboxPoint b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
SkyboxPoint operator*(double k, SkyboxPoint p) {
  return {k * p.x, k * p.y, k * p.z};
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// The faces chosen by the options, face name to file suffix, in the table's order.
std::vector<std::pair<std::string, std::string>> chosenFaces(const SkyboxImages& images) {
  std::vector<std::pair<std::string, std::string>> chosen;
  // Walking the table instead of the options fixes the order, drops unknown names and takes a
  // repeated name once: {"left", "up", "up"} gives up, then left.
  for (const auto& face : faceTable()) {
    if (const auto* names = std::get_if<std::vector<std::string>>(&images.faces)) {
      if (std::find(names->begin(), names->end(), face.name) != names->end())
        chosen.emplace_back(face.name, face.name);
    } else if (const auto* suffixes =
                   std::get_if<std::map<std::string, std::string>>(&images.faces)) {
      if (auto it = suffixes->find(face.name); it != suffixes->end())
        chosen.emplace_back(face.name, it->second);
    } else {
      chosen.emplace_back(face.name, face.name);
    }
  }
  return chosen;
}

// A plain group takes its size from its content, so `w` and `h` matter only to the other two
// kinds.
platform::GroupPtr makeObject(platform::Display& display, const std::string& objType, double w,
                              double h) {
  if (objType == "snapshot") return display.newSnapshot(nullptr, w, h);
  if (objType == "container") return display.newContainer(nullptr, w, h);
  return display.newGroup();
}

}  // namespace

const std::vector<std::string>& Skybox::faceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& face : faceTable()) all.push_back(face.name);
    return all;
  }();
  return names;
}

// An unknown `objType` becomes "group", and `subdivide` is raised to at least 1 because the cell
// sizes are divided by it.
Skybox::Skybox(platform::Platform& platform, const SkyboxOptions& options)
    : objType(options.objType == "snapshot" || options.objType == "container" ? options.objType
                                                                              : "group"),
      xAngle(options.xAngle),
      yAngle(options.yAngle),
      subdivide_(std::max(1, options.subdivide)),
      zCull_(options.zCull),
      zOffset_(options.zOffset) {
  const double width = options.width.value_or(platform.screen.contentWidth);
  const double height = options.height.value_or(platform.screen.contentHeight);
  object_ = makeObject(platform.display, objType, width, height);
  // The cast holds because `makeObject` chose its kind by this same string.
  if (objType == "snapshot") snapshot_ = std::static_pointer_cast<platform::Snapshot>(object_);
  object_->x = options.x.value_or(options.left.value_or(0) + std::floor(width / 2));
  object_->y = options.y.value_or(options.top.value_or(0) + std::floor(height / 2));
  if (options.parent) options.parent->insert(object_);

  // Whole-number division: 1024 pixels in 4 cells give 256 each, but 1022 give 255 and leave 2
  // pixels outside every frame.
  cellWidth_ = options.images.width / subdivide_;
  cellHeight_ = options.images.height / subdivide_;
  for (const auto& [dir, suffix] : chosenFaces(options.images))
    makeFace(platform.display, dir, suffix, options.images);

  // Needed before `setFieldOfView`, which computes the scale from it.
  width_ = width;
  setFieldOfView(options.fov);
}

void Skybox::makeFace(platform::Display& display, const std::string& dir, const std::string& suffix,
                      const SkyboxImages& images) {
  // Never null here, as `chosenFaces` hands out names from the table only.
  const FaceGeometry& geometry = *geometryOf(dir);
  const int n = subdivide_;
  // The parts are joined as they are, so `path` has to bring its own closing slash.
  std::string file = images.path + images.file + suffix;
  if (images.extension) file += "." + *images.extension;

  // Frames row by row: frame (row - 1) x n + column.
  std::vector<std::array<int, 4>> frames;
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column)
      frames.push_back({column * cellWidth_, row * cellHeight_, cellWidth_, cellHeight_});
  auto sheet = display.newImageSheet(file, std::move(frames), images.width, images.height);
  // A refused face is left out of `faces_`; the others are still made.
  if (!sheet) return;  // refused and named by the display

  SkyboxFace face{.dir = dir, .sheet = *sheet};
  const double d = 1.0 / n;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const double u = (i - 1) * d, v = (j - 1) * d;
      SkyboxCell cell;
      // For "front" with n = 4, column 2 of row 1 starts at (-0.5, 1, 1) and its lower left corner
      // is (-0.5, 0.5, 1).
      SkyboxPoint p1 = geometry.start + u * geometry.xOffset + v * geometry.yOffset;
      SkyboxPoint p2 = p1 + d * geometry.yOffset;
      SkyboxPoint p3 = p2 + d * geometry.xOffset;
      SkyboxPoint p4 = p1 + d * geometry.xOffset;
      cell.corners = {p1, p2, p3, p4};
      // Cells are made column by column but frames are numbered by row: with n = 4, column 2 of
      // row 3 is frame 2 x 4 + 2 = 10.
      cell.image = display.newSprite(object_, face.sheet,
                                     {{.name = dir, .start = (j - 1) * n + i, .count = 1}});
      cell.image->setWidth(cellWidth_);
      cell.image->setHeight(cellHeight_);
      // With the anchor at the top left, the image's own corners lie where `project` assumes them.
      cell.image->anchorX = 0;
      cell.image->anchorY = 0;
      cell.image->isVisible = false;
      face.cells.push_back(std::move(cell));
    }
  }
  faces_[dir] = std::move(face);
}

bool Skybox::setFieldOfView(double newFov) {
  // The limits keep the tangent away from 0 and from its pole at 90 degrees. A view 480 wide at 90
  // degrees gets the scale 240 / tan(45) = 240.
  fov = std::clamp(newFov, 1.0, 170.0);
  screenScale_ = (width_ / 2) / std::tan(radians(fov / 2));
  return update();
}

bool Skybox::update() {
  project();
  return true;
}

bool Skybox::update(double newYAngle, double newXAngle) {
  // Code that sets the public angles directly must call `update()` without arguments, since this
  // one would then see no change.
  const bool changed = newXAngle != xAngle || newYAngle != yAngle;
  xAngle = newXAngle;
  yAngle = newYAngle;
  if (!changed) return false;
  project();
  return true;
}

void Skybox::project() {
  const double sy = std::sin(radians(-yAngle)), cy = std::cos(radians(-yAngle));
  const double sx = std::sin(radians(xAngle)), cx = std::cos(radians(xAngle));
  const double cw = cellWidth_, ch = cellHeight_;
  for (auto& [dir, face] : faces_) {
    for (auto& cell : face.cells) {
      std::array<platform::Point, 4> screen;
      bool shown = true;
      for (std::size_t k = 0; k < 4 && shown; ++k) {
        const SkyboxPoint& p = cell.corners[k];
        // First the turn about the vertical axis, then the tilt about the horizontal one; the tilt
        // needs `z1` from the turn.
        const double x1 = p.x * cy - p.z * sy;
        const double z1 = p.z * cy + p.x * sy;
        const double y1 = p.y * cx - z1 * sx;
        const double z2 = z1 * cx + p.y * sx + zOffset_;
        // One corner at or behind the near limit hides the whole cell, because dividing by a depth
        // near zero or below it would fling or mirror the corner.
        if (z2 <= zCull_) {
          shown = false;
        } else {
          // `y` is negated because the screen's y axis points down: with both angles 0 and scale
          // 240, (-0.5, 1, 1) lands at (-120, -240).
          screen[k] = {x1 / z2 * screenScale_, -y1 / z2 * screenScale_};
        }
      }
      cell.image->isVisible = shown;
      if (!shown) continue;
      // Offsets of the image's own corners, which lie at (0, 0), (0, ch), (cw, ch), (cw, 0).
      cell.image->corners = {screen[0].x,      screen[0].y,      screen[1].x,      screen[1].y - ch,
                             screen[2].x - cw, screen[2].y - ch, screen[3].x - cw, screen[3].y};
    }
  }
  // A snapshot shows a stored picture of its children, so moved cells appear only once it is
  // redrawn.
  if (snapshot_) snapshot_->invalidate();
}

}  // namespace book
