#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The shared, seedable random source.
class Random {
 public:
  void seed(std::uint64_t value) { engine_.seed(value); }
  // A whole number from `low` to `high`, both included.
  int between(int low, int high) {
    if (high < low) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
  }
  // A number in [0, 1).
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace platform
