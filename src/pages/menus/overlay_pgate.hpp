#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/overlay_scene.hpp"
#include "platform/runtime/random.hpp"

namespace book {

// Three distinct digits 0 to 9, in the order drawn.
using GateDigits = std::array<int, 3>;
GateDigits drawGateDigits(platform::Random& random);
// The digits as the gate shows them: each word followed by ",  ", the last by "  " alone.
std::string gateTargetText(const GateDigits& digits);
// The digit a key of the pad types: keys 1 to 9 their number, key 10 zero.
int gateKeyDigit(int key);

// The parental gate: three digits written out as words must be typed on a ten-key pad
// before the maker's information overlay ("vantle") or the store page of the maker's other
// app ("ruvo") opens. A wrong code leaves only the exit; a new try needs a new gate.
class OverlayPgate : public OverlayScene {
 public:
  explicit OverlayPgate(const EngineServices& services);
  void create(const OverlayParams& params) override;

  const GateDigits& target() const { return target_; }

 protected:
  void exit(std::function<void()> done) override;

 private:
  void code(const platform::Event& event);
  void restart();
  void decide();
  void pass();
  void fail();
  void makeTargetText();
  void makeEntryGroup();
  void makeKeyPad();

  std::string page_;
  GateDigits target_{};
  std::vector<int> entered_;
  bool matches_ = true;
  platform::GroupPtr panel_;
  platform::GroupPtr targetText_;
  platform::GroupPtr entry_;
};

}  // namespace book
