#pragma once

#include <string>

#include "platform/runtime/runtime.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

enum class SwitchEffect { None, CrossFade, Custom };

// A switch as asked for: the target, the effect with its values at the time of asking,
// and the duration in ms.
struct SwitchRequest {
  std::string to;
  SwitchEffect effect = SwitchEffect::None;
  CustomEffect custom;
  double time = 0;
};

// One running switch from one scene to another, advanced once a frame. Each half of the
// effect lasts half the duration and at least one frame.
class SceneSwitch {
 public:
  // `from` is null for the first switch.
  SceneSwitch(ScenePtr from, ScenePtr to, const SwitchRequest& request, const Runtime& runtime);

  // The outgoing scene's hide(will), then the incoming scene's create when `create` is set.
  void begin(bool create);
  // Advances the effect; true once the incoming scene's show(did) has run.
  bool step();
  // The scene was destroyed while the switch ran: nothing more is done to it.
  void forget(const ScenePtr& scene);

 private:
  enum class Half { Outgoing, Incoming };

  double progress() const;
  bool halfOver(double progress) const;
  void startHalf();
  void applyOutgoing(double progress);
  void applyIncoming(double progress);

  ScenePtr from_;
  ScenePtr to_;
  SwitchRequest request_;
  const Runtime& runtime_;
  Half half_ = Half::Outgoing;
  double halfStart_ = 0;
  long long halfFrame_ = 0;
};

}  // namespace platform
