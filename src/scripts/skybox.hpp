#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/display/sheet.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/sprite.hpp"
#include "platform/platform.hpp"

namespace book {

// The six face images of a panorama: path + file + the face's suffix, then a dot and the
// extension when one is given ("images/zekoturn/" "forest" "front" ".jpg").
struct SkyboxImages {
  std::string path;
  std::string file;
  std::optional<std::string> extension;
  int width = 0, height = 0;  // pixels of every face image
  // None: all six faces with their own suffixes; a list of face names: only those; a map of
  // face name to suffix: only those, with the suffixes given.
  std::variant<std::monostate, std::vector<std::string>, std::map<std::string, std::string>> faces;
};

struct SkyboxOptions {
  platform::GroupPtr parent;
  std::optional<double> width, height;  // the view; the content area by default
  // The view's centre: x, else left + floor(width / 2), else floor(width / 2); y likewise.
  std::optional<double> x, y, left, top;
  std::string objType = "group";  // "group", "snapshot" or "container"
  double xAngle = 0, yAngle = 0;  // degrees
  int subdivide = 4;              // cells per face side
  double zCull = 0.001;           // the near limit
  double zOffset = 0;             // depth added after the turn
  double fov = 90;                // horizontal field of view, degrees
  SkyboxImages images;
};

struct SkyboxPoint {
  double x = 0, y = 0, z = 0;
};

// A cell of a face: its corners in space (top left, bottom left, bottom right, top right) and
// its frame of the face's sheet.
struct SkyboxCell {
  std::array<SkyboxPoint, 4> corners;
  std::shared_ptr<platform::Sprite> image;
};

struct SkyboxFace {
  std::string dir;  // the face name
  platform::ImageSheet sheet;
  std::vector<SkyboxCell> cells;  // column by column
};

// A 360-degree panorama inside a cube from -1 to 1, drawn with nothing but image quads: each
// face is cut into subdivide x subdivide cells and every cell's corners are moved to the
// perspective projection of its corners in space for the view angles. A growing yAngle turns
// the viewer left (what lies ahead moves right), a growing xAngle tilts the view up.
class Skybox {
 public:
  // The face names in the order the faces are made.
  static const std::vector<std::string>& faceNames();

  // Builds the panorama into `parent` and runs the first projection.
  Skybox(platform::Platform& platform, const SkyboxOptions& options);
  Skybox(const Skybox&) = delete;
  Skybox& operator=(const Skybox&) = delete;

  // Re-projects with the stored angles; true.
  bool update();
  // Re-projects for the angles; false, with nothing moved, when both equal the stored ones.
  bool update(double yAngle, double xAngle);
  // Clamps the field of view to 1..170 degrees and re-projects.
  bool setFieldOfView(double fov);

  // The panorama on screen: a group, a snapshot or a clipping container at the view centre.
  const platform::GroupPtr& object() const { return object_; }
  const std::map<std::string, SkyboxFace>& faces() const { return faces_; }
  double screenScale() const { return screenScale_; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }

  std::string objType;  // "group", "snapshot" or "container"
  double xAngle = 0, yAngle = 0;
  double fov = 90;

 private:
  void makeFace(platform::Display& display, const std::string& dir, const std::string& suffix,
                const SkyboxImages& images);
  void project();

  platform::GroupPtr object_;
  std::shared_ptr<platform::Snapshot> snapshot_;  // set for the snapshot kind
  int subdivide_ = 4;
  double zCull_ = 0.001;
  double zOffset_ = 0;
  std::map<std::string, SkyboxFace> faces_;
  int cellWidth_ = 0, cellHeight_ = 0;
  double width_ = 0;
  double screenScale_ = 0;
};

}  // namespace book
