#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/anchorgroups.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/display/image.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/widgets/particles.hpp"
#include "presets/animpresets.hpp"

namespace book {

struct RingsParams {
  platform::GroupPtr group;
  double x = 0, y = 0;
};

struct SparklesParams {
  double x = 0, y = 0;
  std::string image;  // image file path
};

struct RainParams {
  platform::GroupPtr group;
  std::string file;
  double rotation = 0;  // degrees
  int count = 0;
  double width = 0, height = 0;
  double alpha = 1;
  double scale = 1;
  double speed = 1;
  std::string blend = "add";
  std::optional<platform::Color> fill;  // none: the image's own colours
};

struct RainAlterParams {
  std::optional<double> speed;  // the step factor itself, not multiplied by 0.1
  std::optional<int> count;     // more drops
};

struct SunRaysParams {
  std::string obj;  // image path
  double objW = 0, objH = 0;
  int number = 36;
  platform::GroupPtr group;
  double alpha = 1;
  int seed = 0;
  bool blink = true;
  double time = 60;                      // seconds a turn
  std::optional<std::string> animation;  // "rotation"
};

struct BeamsParams {
  std::string file;
  platform::GroupPtr group;
  double width = 0, height = 0;
  double x = 0, y = 0;
  int count = 0;
};

struct TwinkleImage {
  std::string file;
  double w = 0, h = 0;
};

struct StarTwinkleParams {
  std::variant<std::string, std::vector<TwinkleImage>> obj;
  double w = 0, h = 0;  // with a path
  int count = 20;       // copies of each image
  platform::GroupPtr group;
  std::optional<double> X1, X2, Y1, Y2;  // default: the whole screen
  platform::Color fill{1, 1, 1, 1};
  double time = 2;  // seconds, at least 1
  std::string scale = "on";
  double alpha = 1;
};

struct SmokeParams {
  std::string imgFile;
  double imgW = 0, imgH = 0;
  platform::GroupPtr group;
  int number = 0;
  double xStart = 0;
  std::optional<double> xEnd;  // default xStart
  double xSpread = 100;
  double yStart = 0, yEnd = 0;  // yEnd lies above yStart
  double speed = 1;             // seconds per 100 units of rise
};

// Procedural effects that pages add to their scenes: the tap ripple, sparkle bursts, rain, sun
// rays, light beams, twinkles and smoke. Each builds into the group it is given and keeps going
// with tweens and timers stashed in `gal`, so the page change cancels it and the HUD's pause
// holds it; its objects go with the caller's group.
class Particles1 {
 public:
  Particles1(platform::Platform& platform, Gal& gal, const Device& device, Animpresets& animpresets,
             Anchorgroups& anchorgroups);
  Particles1(const Particles1&) = delete;
  Particles1& operator=(const Particles1&) = delete;

  void rings(const RingsParams& params);
  void sparkles(const SparklesParams& params);
  void rain(const RainParams& params);
  // Acts on the rain of the latest `rain` call; nothing before the first.
  void rainAlter(const RainAlterParams& params);
  void sunRays(const SunRaysParams& params);
  void beams(const BeamsParams& params);
  void starTwinkle(const StarTwinkleParams& params);
  void smoke(const SmokeParams& params);

  const platform::Particles& sparkleParticles() const { return particles_; }

 private:
  struct Rain;
  struct Drop;
  struct Rays;

  platform::Platform& platform_;
  Gal& gal_;
  const Device& device_;
  Animpresets& animpresets_;
  Anchorgroups& anchorgroups_;
  platform::Particles particles_;
  int stashCounter_ = 0;  // "rain" + n keys of rain and of the sun rays' blink
  int twinkleCalls_ = 0;  // the number of each starTwinkle call
  int sparkleCalls_ = 0;  // the number of each sparkles call
  std::shared_ptr<Rain> latestRain_;
  platform::Lifetime lifetime_;

  int random(double low, double high);
  std::string nextRainKey();
  void stashTimer(const std::string& key, double ms, platform::TimerCallback callback,
                  int iterations = 1);

  void spawnDrops(const std::shared_ptr<Rain>& rain, int count);
  void sizeDrop(Rain& rain, Drop& drop);
  void stepDrop(Rain& rain, Drop& drop);
  void placeRay(Rays& rays, const std::shared_ptr<platform::Image>& ray);
  void blink(const std::shared_ptr<Rays>& rays, const std::shared_ptr<platform::Image>& ray);
  void beamCycle(const std::shared_ptr<platform::Image>& beam);
  void twinkleCycle(const std::shared_ptr<platform::Image>& star,
                    const std::shared_ptr<const StarTwinkleParams>& params);
  void rise(const std::shared_ptr<platform::Image>& puff,
            const std::shared_ptr<const SmokeParams>& params, double time);
};

}  // namespace book
