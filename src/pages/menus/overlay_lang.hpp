#pragma once

#include <string>

#include "framework/overlay_scene.hpp"

namespace book {

// The language picker: English or Te Reo Maori. A choice sets the language and, once the
// picker has closed, has the page built again in it.
class OverlayLang : public OverlayScene {
 public:
  explicit OverlayLang(const EngineServices& services);
  void create(const OverlayParams& params) override;

 protected:
  void exit(std::function<void()> done) override;

 private:
  void mark();
  void select(const platform::Event& event);

  std::string langAtOpening_;
  platform::GroupPtr panel_;
};

}  // namespace book
