/*
 * A frame listener, held from construction to destruction, moves the emitted objects by the time
 * since the last frame and drops those that have expired or were removed elsewhere.
 */
#include "platform/widgets/particles.hpp"

#include <algorithm>

namespace platform {

Particles::Particles(Runtime& runtime, double gravity)
    : runtime_(runtime), gravity_(gravity), last_(runtime.now()) {
  listener_ = runtime_.addFrameListener(lifetime_.guard([this](double now) { step(now); }));
}

Particles::~Particles() {
  runtime_.removeFrameListener(listener_);
}

void Particles::emit(const ObjectPtr& object, double vx, double vy, double lifetimeMs) {
  particles_.push_back({object, vx, vy, runtime_.now() + lifetimeMs});
}

void Particles::step(double now) {
  const double dt = (now - last_) / 1000;
  last_ = now;
  for (Particle& p : particles_) {
    // Speed changes before position: at gravity 600, a resting particle gains 60 in 0.1 s and
    // moves 6 units.
    p.vy += gravity_ * dt;
    p.object->x += p.vx * dt;
    p.object->y += p.vy * dt;
  }
  std::erase_if(particles_, [now](const Particle& p) {
    const bool over = now >= p.endsAt || p.object->removed();
    if (over) p.object->removeSelf();
    return over;
  });
}

}  // namespace platform
