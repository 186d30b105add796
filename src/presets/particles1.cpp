#include "presets/particles1.hpp"

#include <array>
#include <cmath>

#include "platform/scene/scene_manager.hpp"

namespace book {

namespace {

constexpr int kRainLayers = 4;
constexpr double kRainSize = 0.15;
constexpr double kRainStep = 0.1;
constexpr int kSparks = 100;
constexpr double kSparkEveryMs = 6;
constexpr double kSparkLifeMs = 5000;
constexpr double kBlinkSeconds = 4;
constexpr double kBlinkPauseMs = 250;

}  // namespace

struct Particles1::Drop {
  std::shared_ptr<platform::Image> image;
  double wb = 0, hb = 0;  // the width and height of its box as it is turned
  double x0 = 0, y0 = 0;  // where it was spawned
};

struct Particles1::Rain {
  RainParams params;
  double size = 0;   // s
  double step = 0;   // v
  double slope = 0;  // height over width of the box of a turned 1 x 0.001 image
  std::array<platform::GroupPtr, kRainLayers> layers;
  platform::GroupPtr measure;  // "gpTemp"
  std::vector<Drop> drops;
  int numbered = 0;
};

struct Particles1::Rays {
  SunRaysParams params;
  double step = 0;
  double counter = 0;  // the angle the next placed ray turns to
};

Particles1::Particles1(platform::Platform& platform, Gal& gal, const Device& device,
                       Animpresets& animpresets, Anchorgroups& anchorgroups)
    : platform_(platform),
      gal_(gal),
      device_(device),
      animpresets_(animpresets),
      anchorgroups_(anchorgroups),
      particles_(platform.runtime) {}

int Particles1::random(double low, double high) {
  return platform_.runtime.random.between(static_cast<int>(std::lround(low)),
                                          static_cast<int>(std::lround(high)));
}

std::string Particles1::nextRainKey() {
  return "rain" + std::to_string(++stashCounter_);
}

void Particles1::stashTimer(const std::string& key, double ms, platform::TimerCallback callback,
                            int iterations) {
  gal_.stashTimer(
      key, platform_.runtime.timers.schedule(ms, lifetime_.guard(std::move(callback)), iterations));
}

// A ring that grows six-fold and fades out in 0.5 s, and stays in its group, unseen.
void Particles1::rings(const RingsParams& params) {
  auto ring = platform_.display.newRect(params.group, params.x, params.y, 40, 40);
  ring->fill = platform::Paint::image("images/ui/ring2.png");
  ring->alpha = 0.65;
  animpresets_.create(
      {.obj = ring, .tag = "ring1", .time = 0.5, .scale = 6, .alpha = 0, .ease = "outQuad"});
}

// One particle every 6 ms for 600 ms, flying off under gravity from yellow to white for 5 s, in
// the layer of the page on show. Each call stashes its timers under keys of its own, so two
// bursts in one frame both run.
void Particles1::sparkles(const SparklesParams& params) {
  const std::string call = "spark" + std::to_string(++sparkleCalls_) + "_";
  platform::GroupPtr layer = platform_.stage.scenes;
  if (auto scene = platform_.scenes->find(platform_.scenes->currentName())) layer = scene->view;
  for (int i = 1; i <= kSparks; ++i) {
    stashTimer(
        call + std::to_string(i), kSparkEveryMs * i, [this, params, layer](platform::TimerEvent&) {
          const int radius = random(10, 50);
          auto spark = platform_.display.newImage(layer, params.image, 2 * radius, 2 * radius);
          spark->x = params.x;
          spark->y = params.y;
          const int vx = random(-500, 500), vy = random(-500, 500);
          spark->fill = platform::Paint::solid({1, 1, random(1, 10) / 10.0, 1});
          particles_.emit(spark, vx, vy, kSparkLifeMs);
        });
  }
}

void Particles1::rain(const RainParams& params) {
  auto rain = std::make_shared<Rain>();
  rain->params = params;
  rain->size = kRainSize * params.scale;
  rain->step = kRainStep * params.speed;
  for (auto& layer : rain->layers) layer = platform_.display.newGroup(params.group);
  rain->measure = platform_.display.newGroup(params.group);
  rain->measure->name = "gpTemp";
  auto probe = platform_.display.newImage(rain->measure, params.file, 1, 0.001);
  probe->rotation = params.rotation;
  const platform::Bounds box = probe->contentBounds();
  rain->slope = box.height() / box.width();
  probe->removeSelf();

  spawnDrops(rain, params.count);
  latestRain_ = rain;
  stashTimer(
      nextRainKey(), 1,
      [this, rain](platform::TimerEvent&) {
        if (gal_.isPaused) return;
        for (Drop& drop : rain->drops) stepDrop(*rain, drop);
      },
      0);
}

void Particles1::rainAlter(const RainAlterParams& params) {
  if (!latestRain_) return;
  if (params.speed) latestRain_->step = *params.speed;
  if (params.count) spawnDrops(latestRain_, *params.count);
}

void Particles1::spawnDrops(const std::shared_ptr<Rain>& rain, int count) {
  const RainParams& p = rain->params;
  for (int i = 0; i < count; ++i) {
    Drop drop;
    drop.image = platform_.display.newImage(rain->measure, p.file, p.width, p.height);
    drop.image->name = "rainDrop" + std::to_string(++rain->numbered);
    if (p.fill) drop.image->fill = platform::Paint::solid(*p.fill);
    drop.image->blendMode = p.blend;
    drop.image->alpha = p.alpha;
    drop.image->rotation = p.rotation;
    sizeDrop(*rain, drop);
    drop.image->x = drop.x0 = random(0, device_.screenWidth);
    drop.image->y = drop.y0 = random(0, device_.screenHeight);
    rain->drops.push_back(std::move(drop));
  }
}

// Larger drops lie in higher layers and move faster.
void Particles1::sizeDrop(Rain& rain, Drop& drop) {
  const int layer = random(1, kRainLayers);
  const RainParams& p = rain.params;
  drop.image->setWidth(p.width * layer * rain.size);
  drop.image->setHeight(p.height * layer * rain.size);
  rain.measure->insert(drop.image);
  const platform::Bounds box = drop.image->contentBounds();
  drop.wb = box.width();
  drop.hb = box.height();
  rain.layers[static_cast<std::size_t>(layer - 1)]->insert(drop.image);
}

// One step along the slope in the direction the rotation gives; a drop past the edge it heads
// for comes back from an edge it leaves.
void Particles1::stepDrop(Rain& rain, Drop& drop) {
  platform::Image& image = *drop.image;
  const double width = device_.screenWidth, height = device_.screenHeight;
  const double top = -drop.hb, bottom = height + drop.hb;
  const double left = -drop.wb, right = width + drop.wb;
  const double dx = drop.wb * rain.step, dy = drop.wb * rain.slope * rain.step;
  const double rotation = rain.params.rotation;
  // Sized again; then in from the side edge at a random height, or at a random place along the
  // top or bottom edge, half and half.
  auto reenter = [&](bool fromRight, bool fromBottom) {
    sizeDrop(rain, drop);
    if (random(1, 2) == 1) {
      image.x = fromRight ? width + drop.wb : -drop.wb;
      image.y = random(0, height);
    } else {
      image.x = random(0, width);
      image.y = fromBottom ? height + drop.hb : -drop.hb;
    }
  };
  if (rotation >= 0 && rotation <= 90) {
    image.x += dx;
    image.y += dy;
    if (image.x > right || image.y > bottom) reenter(false, false);
  } else if (rotation > 90 && rotation <= 180) {
    image.x -= dx;
    image.y += dy;
    if (image.x < left || image.y > bottom) reenter(true, false);
  } else if (rotation > 180 && rotation <= 270) {
    image.x -= dx;
    image.y -= dy;
    if (image.x < left || image.y < top) reenter(true, true);
  } else {
    image.x += dx;
    image.y -= dy;
    if (image.x > right || image.y < top) {
      // Back below the bottom on the line through its start point.
      image.y = bottom + random(-100, 100);
      image.x = drop.x0 - (image.y - drop.y0) / rain.slope;
    }
  }
}

void Particles1::sunRays(const SunRaysParams& params) {
  auto rays = std::make_shared<Rays>();
  rays->params = params;
  rays->step = 360.0 / params.number;
  rays->counter = rays->step;
  std::vector<std::shared_ptr<platform::Image>> made;
  for (int i = 0; i < params.number; ++i) {
    auto ray = platform_.display.newImage(params.group, params.obj, params.objW, params.objH);
    ray->anchorX = 1;
    ray->anchorY = 0.5;
    ray->alpha = params.alpha;
    placeRay(*rays, ray);
    made.push_back(ray);
  }
  anchorgroups_.create(params.group, 0.5, 0.5);
  if (params.animation != "rotation") return;
  if (params.blink)
    for (const auto& ray : made) blink(rays, ray);
  animpresets_.create(
      {.obj = params.group, .tag = "rot", .time = params.time, .rotation = 360, .loop = true});
}

// The next angle of the fan, off by up to `seed` either way, and the image's own height changed
// by -50 to 60 (from the original height each time, so a ray never grows without bound).
void Particles1::placeRay(Rays& rays, const std::shared_ptr<platform::Image>& ray) {
  ray->rotation = rays.counter + random(-rays.params.seed, rays.params.seed);
  rays.counter += rays.step;
  ray->setHeight(rays.params.objH + random(-50, 60));
}

void Particles1::blink(const std::shared_ptr<Rays>& rays,
                       const std::shared_ptr<platform::Image>& ray) {
  auto shownAgain = [this, rays, ray](const platform::ObjectPtr&) {
    const std::string key = nextRainKey();
    stashTimer(key, kBlinkPauseMs, [this, rays, ray, key](platform::TimerEvent&) {
      gal_.cancelTimer(key);
      placeRay(*rays, ray);
      animpresets_.create(
          {.obj = ray,
           .autoTag = true,
           .time = kBlinkSeconds,
           .alpha = rays->params.alpha,
           .ease = "inQuad",
           .onComplete = lifetime_.guard(
               [this, rays, ray](const platform::ObjectPtr&) { blink(rays, ray); })});
    });
  };
  animpresets_.create({.obj = ray,
                       .autoTag = true,
                       .time = kBlinkSeconds,
                       .alpha = 0,
                       .ease = "inQuad",
                       .onComplete = lifetime_.guard(shownAgain)});
}

void Particles1::beams(const BeamsParams& params) {
  platform_.runtime.random.seed(platform_.runtime.reseedValue());
  for (int i = 1; i <= params.count; ++i) {
    auto beam = platform_.display.newImage(params.group, params.file, params.width, params.height);
    beam->name = "ray" + std::to_string(i);
    beam->anchorX = 1;
    beam->anchorY = 0.5;
    beam->x = params.x;
    beam->y = params.y;
    beam->alpha = 0;
    beam->blendMode = "add";
    beamCycle(beam);
  }
}

// A new length and angle, up to alpha 0.2 and back down to 0 over 1 to 4 s each way.
void Particles1::beamCycle(const std::shared_ptr<platform::Image>& beam) {
  beam->setHeight(random(100, 300));
  beam->rotation = -45 + random(1, 90);
  const double time = random(1, 4);
  auto fadeBack = [this, beam, time](const platform::ObjectPtr&) {
    animpresets_.create({.obj = beam,
                         .autoTag = true,
                         .time = time,
                         .alpha = 0,
                         .onComplete = lifetime_.guard(
                             [this, beam](const platform::ObjectPtr&) { beamCycle(beam); })});
  };
  animpresets_.create({.obj = beam,
                       .autoTag = true,
                       .time = time,
                       .alpha = 0.2,
                       .onComplete = lifetime_.guard(fadeBack)});
}

void Particles1::starTwinkle(const StarTwinkleParams& params) {
  if (params.time < 1) {
    platform_.log.print("starTwinkle: time must be at least 1 second, not " +
                        std::to_string(params.time));
    return;
  }
  const int call = ++twinkleCalls_;
  std::vector<TwinkleImage> images;
  if (const auto* path = std::get_if<std::string>(&params.obj))
    images.push_back({*path, params.w, params.h});
  else
    images = std::get<std::vector<TwinkleImage>>(params.obj);
  auto shared = std::make_shared<StarTwinkleParams>(params);
  shared->X1 = params.X1.value_or(0);
  shared->X2 = params.X2.value_or(device_.screenWidth);
  shared->Y1 = params.Y1.value_or(0);
  shared->Y2 = params.Y2.value_or(device_.screenHeight);
  int n = 0;
  for (const TwinkleImage& image : images) {
    for (int copy = 0; copy < params.count; ++copy) {
      auto star = platform_.display.newImage(params.group, image.file, image.w, image.h);
      star->name = "star_" + std::to_string(call) + "_" + std::to_string(++n);
      star->fill = platform::Paint::solid(params.fill);
      twinkleCycle(star, shared);
    }
  }
}

// At a new place, up to its alpha (and size) and back to nothing, 1 to `time` seconds each way.
void Particles1::twinkleCycle(const std::shared_ptr<platform::Image>& star,
                              const std::shared_ptr<const StarTwinkleParams>& params) {
  star->x = random(*params->X1, *params->X2);
  star->y = random(*params->Y1, *params->Y2);
  star->alpha = 0;
  std::optional<double> scale;
  if (params->scale == "on") {
    scale = random(1, 3) / 2.0;
    star->xScale = star->yScale = 0.1;
  }
  animpresets_.create(
      {.obj = star,
       .time = static_cast<double>(random(1, params->time)),
       .scale = scale,
       .alpha = params->alpha,
       .ease = "inOutQuad",
       .reflect = true,
       .onComplete = lifetime_.guard(
           [this, star, params](const platform::ObjectPtr&) { twinkleCycle(star, params); })});
}

void Particles1::smoke(const SmokeParams& params) {
  if (params.yStart == params.yEnd || params.yStart == 0) {
    platform_.log.print("smoke: yStart must differ from yEnd and from 0");
    return;
  }
  auto shared = std::make_shared<SmokeParams>(params);
  shared->xEnd = params.xEnd.value_or(params.xStart);
  const double xEnd = *shared->xEnd;
  for (int i = 0; i < params.number; ++i) {
    auto puff = platform_.display.newImage(params.group, params.imgFile, params.imgW, params.imgH);
    puff->rotation = random(0, 360);
    puff->y = random(params.yEnd, params.yStart);
    puff->x = params.xStart +
              (params.yStart - puff->y) * (xEnd - params.xStart) / (params.yStart - params.yEnd);
    // Puffs start all along the way up, so the smoke looks established from the first frame.
    puff->xScale = puff->yScale = 0.1 + std::abs(1 - puff->y / params.yStart);
    rise(puff, shared, (puff->y - params.yEnd) / 100 * params.speed);
  }
}

// Up to the end of the column, growing to full size; then again from the start.
void Particles1::rise(const std::shared_ptr<platform::Image>& puff,
                      const std::shared_ptr<const SmokeParams>& params, double time) {
  const double endX = *params->xEnd + random(-params->xSpread, params->xSpread);
  animpresets_.create(
      {.obj = puff,
       .autoTag = true,
       .time = time,
       .x = endX,
       .y = params->yEnd,
       .scale = 1,
       .onComplete = lifetime_.guard([this, puff, params](const platform::ObjectPtr&) {
         puff->x = params->xStart;
         puff->y = params->yStart;
         puff->xScale = puff->yScale = 0.1;
         rise(puff, params, (params->yStart - params->yEnd) / 100 * params->speed);
       })});
}

}  // namespace book
