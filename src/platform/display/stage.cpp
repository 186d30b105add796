/*
 * Builds the root group and its three layers, inserted from back to front because a group's later
 * children lie on top.
 */
#include "platform/display/stage.hpp"

namespace platform {

Stage::Stage(double w, double h)
    : contentWidth(w),
      contentHeight(h),
      root(std::make_shared<Group>()),
      scenes(std::make_shared<Group>()),
      overlay(std::make_shared<Group>()),
      top(std::make_shared<Group>()) {
  root->name = "stage";
  scenes->name = "stage.scenes";
  overlay->name = "stage.overlay";
  top->name = "stage.top";
  root->insert(scenes);
  root->insert(overlay);
  root->insert(top);
}

}  // namespace platform
