#pragma once

#include <cstddef>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {

// Free particles: display objects that fly with a velocity under gravity and are removed when
// their lifetime ends. Nothing collides. Velocities are in content units a second.
class Particles {
 public:
  static constexpr double kGravity = 600;  // content units a second, downwards

  explicit Particles(Runtime& runtime, double gravity = kGravity);
  ~Particles();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // Sets the object flying from where it stands; it should already lie in its layer.
  void emit(const ObjectPtr& object, double vx, double vy, double lifetimeMs);
  std::size_t live() const { return particles_.size(); }

 private:
  struct Particle {
    ObjectPtr object;
    double vx = 0, vy = 0;
    double endsAt = 0;
  };
  Runtime& runtime_;
  double gravity_;
  std::vector<Particle> particles_;
  double last_ = 0;
  int listener_ = 0;
  Lifetime lifetime_;

  void step(double now);
};

}  // namespace platform
