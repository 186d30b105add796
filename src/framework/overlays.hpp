#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/overlay_request.hpp"
#include "framework/overlay_scene.hpp"

namespace book {

// Overlay modules by module path. Showing one makes the module afresh, shows its scene above
// the page and unloads it when the scene is destroyed, so every show starts from scratch.
class Overlays {
 public:
  using Factory = std::function<std::unique_ptr<OverlayScene>(const EngineServices&)>;

  explicit Overlays(EngineServices services) : services_(services) {}
  ~Overlays();
  Overlays(const Overlays&) = delete;
  Overlays& operator=(const Overlays&) = delete;

  void add(const std::string& path, Factory factory);
  // A path with no module is reported and nothing is shown. A black screen raised on the way
  // to an overlay is lowered again.
  void show(const std::string& path, const OverlayRequest& request);
  // Hides the shown overlay with the fade; nothing when none is shown.
  void hide(double ms);
  // The module of the overlay shown; null when none is.
  OverlayScene* shown() const;

 private:
  void unload(const OverlayScene* overlay);
  void lowerBlack();

  EngineServices services_;
  std::map<std::string, Factory> factories_;
  std::vector<std::unique_ptr<OverlayScene>> loaded_;
  platform::Lifetime lifetime_;
};

}  // namespace book
