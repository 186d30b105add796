#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"

namespace book::testing_support {

// What probe overlays did, shared by every instance of a test.
struct ProbeLog {
  int made = 0;
  int closes = 0;  // "hideOverlay" handled
  int timerFired = 0;
  std::vector<OverlayParams> params;
};

// An overlay with a dropping panel that closes on "hideOverlay" after its exit, and runs a
// timer and a tween of its own.
class ProbeOverlay : public OverlayScene {
 public:
  ProbeOverlay(const EngineServices& services, const std::string& path,
               std::shared_ptr<ProbeLog> log)
      : OverlayScene(services, path), log_(std::move(log)) {
    ++log_->made;
    listen("hideOverlay", [this](const platform::Event&) {
      ++log_->closes;
      hideOverlay();
    });
  }

  void create(const OverlayParams& params) override {
    log_->params.push_back(params);
    const Device& device = services.device;
    build({
        {.group = "bg"},
        fullScreenShade(device, "probe_dimmer", 0.4),
        {.group = "panel", .gX = device.screenCenterX},
        {.gen = "rect", .name = "probe_card", .x = 1024, .y = 768, .w = 800, .h = 600},
    });
    panel = group.at("panel");
    panelEntry(panel);
    after("probeTimer", 1000, [this] { ++log_->timerFired; });
    tween({.obj = services.plist.registry().at("probe_card"),
           .tag = "probeSpin",
           .time = 5,
           .rotation = 360});
  }

  platform::GroupPtr panel;

 protected:
  void exit(std::function<void()> done) override { panelExit(panel, 0, std::move(done)); }

 private:
  std::shared_ptr<ProbeLog> log_;
};

inline void addProbe(Overlays& overlays, const std::string& path,
                     const std::shared_ptr<ProbeLog>& log) {
  overlays.add(path, [path, log](const EngineServices& services) {
    return std::make_unique<ProbeOverlay>(services, path, log);
  });
}

}  // namespace book::testing_support
