/*
 * Reports timing and memory figures in one of three ways, chosen by the draw mode: as return
 * values, as lines on a draggable panel, or through the log. In log mode each figure follows a
 * route setting that prints it at once, caches it until a dump, or thins it out through the stack.
 * The interval timer starts at construction, and each elapsed-time call measures from the previous
 * update.
 */
#include "scripts/btl.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/touch.hpp"

namespace book {

namespace {

constexpr double kMaxFrameRate = 60;
constexpr double kPanelHeldAlpha = 0.75;
constexpr double kPanelFolded = 0.2;
const char* const kPanelFont = "Trebuchet MS";

}  // namespace

// Fourteen significant digits without trailing zeros, so 60.0 reads "60" and 2.5 reads "2.5".
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

double roundTo(double value, int decimals) {
  const double factor = std::pow(10.0, decimals);
  return std::floor(value * factor + 0.5) / factor;
}

// Counts the bytes currently handed out by malloc, not the whole memory of the process.
double programMemoryKb() {
  return static_cast<double>(mallinfo2().uordblks) / 1024;
}

Btl::Btl(platform::Platform& platform, const Device& device, BtlSettings btlSettings)
    : settings(std::move(btlSettings)),
      gui(platform.display.newGroup(platform.stage.top)),
      platform_(platform),
      curTime_(platform.runtime.now()) {
  if (settings.drawMode == BtlMode::Panel) makePanel(device);
}

Btl::Values Btl::log(const Values& values) {
  if (settings.drawMode == BtlMode::Return) {
    // Return mode prints nothing; the values pile up, and each call hands back everything gathered
    // so far.
    t_.insert(t_.end(), values.begin(), values.end());
    return t_;
  }
  for (const auto& value : values) platform_.log.print(value);
  return {};
}

// Lets through one value in every stackDelay and drops the ones before it: with a delay of 3, the
// values a, b, c log only c. The count carries over between calls. In Return mode the value that
// fills the stack ends the call, so any values after it are not counted.
std::optional<std::string> Btl::stack(const Values& values) {
  for (const auto& value : values) {
    stack_.push_back(value);
    if (stack_.size() < settings.stackDelay) continue;
    stack_.clear();
    if (settings.drawMode == BtlMode::Return) return value;
    log({value});
  }
  return std::nullopt;
}

void Btl::cache(const Values& values) {
  if (settings.drawMode == BtlMode::Return) return;
  cache_.insert(cache_.end(), values.begin(), values.end());
}

Btl::Values Btl::dump() {
  if (settings.drawMode == BtlMode::Return) return cache_;
  // Log only reads the cache in this branch, so it can be passed directly and cleared afterwards.
  log(cache_);
  cache_.clear();
  return {};
}

void Btl::updateTime() {
  prevTime_ = curTime_;
  curTime_ = platform_.runtime.now();
}

// The result depends on the mode: the interval itself, rounded to 3 decimals, in Return and Panel
// modes, otherwise a rate per second. An interval of 40 gives 1000 / 40 = 25, while 16 gives 62,
// which is capped at 60.
double Btl::elapsedTime() {
  updateTime();
  const double elapsed = curTime_ - prevTime_;
  if (settings.drawMode == BtlMode::Return) return roundTo(elapsed, 3);
  if (settings.drawMode == BtlMode::Panel) {
    show(timeText_, "Time: " + numberText(roundTo(elapsed, 3)));
    return roundTo(elapsed, 3);
  }
  // No time at all between two calls counts as the highest rate.
  const double rate =
      elapsed > 0 ? std::clamp(std::floor(1000 / elapsed), 0.0, kMaxFrameRate) : kMaxFrameRate;
  route(settings.timeRoute, numberText(rate));
  return rate;
}

// The amount is returned in every mode; only Panel and Log also output the line. With megabytes
// chosen, 2500 Kb becomes 2.5.
double Btl::systemMemory() {
  const double kb = programMemoryKb();
  const double amount = roundTo(settings.memoryInMb ? kb / 1000 : kb, 3);
  const std::string line =
      "System Memory: " + numberText(amount) + (settings.memoryInMb ? " Mb" : " Kb");
  if (settings.drawMode == BtlMode::Panel) show(systemText_, line);
  if (settings.drawMode == BtlMode::Log) route(settings.memRoute, line);
  return amount;
}

double Btl::textureMemory() {
  const double bytes = 0;
  const double amount = roundTo(settings.memoryInMb ? bytes / 1000000 : bytes / 1000, 3);
  const std::string line =
      "Texture Memory: " + numberText(amount) + (settings.memoryInMb ? " Mb" : " Kb");
  if (settings.drawMode == BtlMode::Panel) show(textureText_, line);
  if (settings.drawMode == BtlMode::Log) route(settings.memRoute, line);
  return amount;
}

Btl::Values Btl::extraGlobals() {
  const Values entries{"No Extra Globals"};
  if (settings.drawMode == BtlMode::Log) log(entries);
  return entries;
}

Btl::Values Btl::allGlobals() {
  return log({});
}

// Any name other than "log" or "cache" ends up in the stack, where stackDelay decides whether the
// value is seen.
void Btl::route(const std::string& member, const std::string& value) {
  if (member == "log")
    log({value});
  else if (member == "cache")
    cache({value});
  else
    stack({value});
}

void Btl::show(const std::shared_ptr<platform::Text>& line, const std::string& text) {
  // The panel's lines are created in makePanel, so without a panel the pointer is null and the
  // text is skipped.
  if (line) line->setText(text);
}

// A yellow panel a third of the content wide: held it dims, dragged it follows the touch, and
// tapped without a drag it folds to a fifth of its size or opens again.
void Btl::makePanel(const Device& device) {
  platform::Display& display = platform_.display;
  const double w = device.screenWidth / 3, h = device.screenHeight / 6;
  auto panel = display.newGroup(gui);
  panel->x = device.screenCenterX;
  panel->y = device.screenCenterY;
  auto face = display.newRoundRect(panel, 0, 0, w, h, device.screenWidth / 72);
  face->fill = platform::Paint::solid({1, 1, 0, 1});
  // Splits the height into five bands, measured from the panel's centre. At a height of 100, row 0
  // sits at -50 + 20 x 0.5 = -40 and row 3 at 20, leaving the last band empty.
  const double lineGap = h / 5;
  auto line = [&](const std::string& text, int row) {
    auto label = display.newText(panel, {.text = text,
                                         .x = 0,
                                         .y = -h / 2 + lineGap * (row + 0.5),
                                         .font = kPanelFont,
                                         .fontSize = lineGap * 0.8});
    label->fill = platform::Paint::solid({0, 0, 0, 1});
    return label;
  };
  line("Status", 0);
  timeText_ = line("Time: ", 1);
  systemText_ = line("System Memory: 0 Mb", 2);
  textureText_ = line("Texture Memory: 0 Mb", 3);

  // The flag and the grip are shared pointers so that they keep their values from one touch event
  // to the next after this method returns.
  auto dragged = std::make_shared<bool>(false);
  auto grip = std::make_shared<platform::Point>();
  // A raw pointer, because the listener belongs to a child of the panel: holding a shared one
  // would make the panel keep itself alive.
  platform::DisplayObject* self = panel.get();
  face->addTouchListener(lifetime_.guard([this, self, dragged, grip](platform::TouchEvent& event) {
    switch (event.phase) {
      case platform::TouchPhase::Began:
        *dragged = false;
        *grip = {self->x - event.x, self->y - event.y};
        self->alpha = kPanelHeldAlpha;
        platform_.touches.setFocus(event.target, event.id);
        break;
      case platform::TouchPhase::Moved:
        *dragged = *dragged || event.x != event.xStart || event.y != event.yStart;
        // The grip is the offset from finger to panel taken at the start, so the panel doesn't
        // jump to the finger. A panel at 160 touched at 150 has a grip of 10, and a move to 170
        // puts it at 180.
        self->x = event.x + grip->x;
        self->y = event.y + grip->y;
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Cancelled: {
        self->alpha = 1;
        // Scale 1 means open, so a tap folds it, and any other scale goes back to 1. A cancelled
        // touch that never moved toggles it as well.
        const double size = self->xScale == 1 ? kPanelFolded : 1;
        if (!*dragged) self->xScale = self->yScale = size;
        break;
      }
    }
    return true;
  }));
}

}  // namespace book
