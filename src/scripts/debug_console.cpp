/*
 * Puts developer readouts on the platform's top layer and writes memory figures to the log. Work
 * that runs per frame goes through `everyFrame`, which records the listener, and `btl` records its
 * timers, so that the destructor can end both. `performance` and `showPage` share `text` and
 * `labelUpdater`: the later call takes both over, while the earlier one's listener keeps its lines
 * alive and goes on updating them.
 */
#include "scripts/debug_console.hpp"

#include <malloc.h>

#include <cmath>
#include <filesystem>

#include "platform/display/fonts.hpp"

namespace book {

namespace {

constexpr double kGridStep = 50;
// A multiple of `kGridStep`; otherwise some labelled positions would fall between the lines.
constexpr double kGridLabelEvery = 100;
constexpr double kReadoutTop = 25;
constexpr double kStoppedAlpha = 0.01;

// Hands memory that is free again back to the system: C++ frees objects at once, so this is
// the nearest thing to a collection.
void collectMemory() {
  // The argument is the spare room to leave at the top of the heap; 0 gives back as much as
  // possible.
  malloc_trim(0);
}

// Halves go up for negative values too, which occur when memory shrinks: 0.125 gives 0.13 and
// -0.125 gives -0.12.
double round2(double value) {
  return std::floor(value * 100 + 0.5) / 100;
}

}  // namespace

MemoryReading MemoryProbe::check(bool write, bool collect) {
  if (collect) collectMemory();
  MemoryReading reading;
  reading.current = programMemoryKb();
  // With nothing stored yet the reading is compared with itself, so the first change is 0.
  reading.previous = previous_.value_or(reading.current);
  reading.change = reading.current - reading.previous;
  if (write) {
    log_.print("Current mem: " + numberText(round2(reading.current)) +
               " Last mem: " + numberText(round2(reading.previous)) +
               " Change in mem: " + numberText(round2(reading.change)));
  }
  // Stored unrounded and even when nothing is written, so the next change counts from this call:
  // 1000 followed by 1012.5 gives 12.5.
  previous_ = reading.current;
  return reading;
}

// The platform, `gal` and `device` are kept by reference and must outlive the console.
DebugConsole::DebugConsole(platform::Platform& platform, const Gal& gal, const Device& device,
                           bool silence)
    : platform_(platform), gal_(gal), device_(device) {
  if (silence) print();
}

// Runs before the members are destroyed, so the listeners and timers that hold plain pointers to
// the probes and the profiler are gone before those are.
DebugConsole::~DebugConsole() {
  for (int id : listeners_) platform_.runtime.removeFrameListener(id);
  for (const auto& timer : timers_) platform::Timers::cancel(timer);
}

void DebugConsole::print() {
  platform_.log.setSilenced(true);
}

// Callers may ignore the returned id, since the destructor removes the listener; the guard ties
// the work to `lifetime_`.
int DebugConsole::everyFrame(std::function<void(double now)> work) {
  int id = platform_.runtime.addFrameListener(lifetime_.guard(std::move(work)));
  listeners_.push_back(id);
  return id;
}

void DebugConsole::grid() {
  platform::Display& display = platform_.display;
  auto lines = display.newGroup(platform_.stage.top);
  // Labels get a group of their own, so that raising it keeps them above lines drawn later.
  auto labels = display.newGroup(platform_.stage.top);
  const double left = device_.screenLeft, right = device_.screenRight;
  const double top = device_.screenTop, bottom = device_.screenBottom;
  auto line = [&](platform::Point from, platform::Point to, double at, platform::Point labelAt) {
    // The remainder is exact because positions are sums of whole fifties: 150 leaves 50 and stays
    // thin, 200 leaves 0 and is wide and labelled.
    const bool major = std::fmod(at, kGridLabelEvery) == 0;
    auto drawn = display.newLine(lines, {from, to});
    drawn->stroke = platform::Paint::solid({1, 1, 1, 1});
    drawn->strokeWidth = major ? 8 : 3;
    if (!major) return;
    auto label = display.newText(
        labels,
        {.text = numberText(at), .x = labelAt.x, .y = labelAt.y, .fontSize = 25 * device_.scale});
    label->fill = platform::Paint::solid({0, 0, 0, 1});
  };
  // Counting starts at 50, not at the left edge: a right edge of 320 gives lines at 50, 100 and so
  // on to 300.
  for (double x = kGridStep; x <= right; x += kGridStep)
    line({x, top}, {x, bottom}, x, {x, kGridStep});
  for (double y = kGridStep; y <= bottom; y += kGridStep)
    line({left, y}, {right, y}, y, {kGridStep, y});
  labels->toFront();
}

MemoryProbe& DebugConsole::leakTest() {
  probes_.push_back(std::make_unique<MemoryProbe>(platform_.log));
  // The probe is held through a unique_ptr, so this pointer and the returned reference stay valid
  // when `probes_` grows.
  MemoryProbe* probe = probes_.back().get();
  everyFrame([probe](double) { probe->check(); });
  return *probe;
}

std::shared_ptr<platform::Text> DebugConsole::topLine(const std::string& font, double size,
                                                      double dx, double dy) {
  auto line = platform_.display.newText(
      platform_.stage.top,
      {.text = "00 00.00 000", .x = device_.screenCenterX + dx, .font = font, .fontSize = size});
  // With the anchor at the top, `y` is the line's upper edge and the text hangs down from it
  // whatever its size.
  line->anchorY = 0;
  line->y = device_.screenTop + kReadoutTop + dy;
  return line;
}

void DebugConsole::performance() {
  const double size = 60 * device_.scale;
  auto white = topLine(platform::Fonts::kSystemFont, size, 0, 0);
  auto shadow = topLine(platform::Fonts::kSystemFont, size, 5, 5);
  white->fill = platform::Paint::solid({1, 1, 1, 1});
  shadow->fill = platform::Paint::solid({0, 0, 0, 1});
  // The shadow was made second and would otherwise cover the white line.
  white->toFront();
  text = {white, shadow};
  added = true;

  // The time of the last frame has to survive between calls of the listener, so it lives on the
  // heap and the listener shares it.
  auto last = std::make_shared<double>(platform_.runtime.now());
  labelUpdater = everyFrame([this, white, shadow, last](double now) {
    const double elapsed = now - *last;
    *last = now;
    // Tested after `last` has moved on, so the first rate after a restart covers one frame and not
    // the whole pause.
    if (!added) return;
    // Times are in milliseconds: 16 gives floor(62.5) = 62. Two calls at the same time give 0
    // instead of a division by zero.
    const double rate = elapsed > 0 ? std::floor(1000 / elapsed) : 0;
    const double textureBytes = 0;  // the renderer keeps no count of its textures
    const std::string line = "FrameRate = " + numberText(rate) +
                             " Texture = " + numberText(std::floor(textureBytes * 0.0001) * 0.01) +
                             "MB" + "   Memory = " + numberText(std::floor(programMemoryKb())) +
                             "KB";
    white->setText(line);
    shadow->setText(line);
    white->toFront();
  });
  for (const auto& line : text) {
    // A plain pointer, because the line holds this listener and a shared one would keep the line
    // alive for good.
    platform::DisplayObject* tapped = line.get();
    line->addTouchListener(lifetime_.guard([this, tapped](platform::TouchEvent& event) {
      // Only the start of a touch counts, so one tap switches once.
      if (event.phase != platform::TouchPhase::Began) return false;
      collectMemory();
      added = !added;
      tapped->alpha = added ? 1 : kStoppedAlpha;
      return true;
    }));
  }
}

void DebugConsole::showPage() {
  auto back = platform_.display.newRect(platform_.stage.top, device_.screenCenterX, 0, 400, 80);
  back->anchorY = 0;
  back->y = device_.screenTop + kReadoutTop;
  back->fill = platform::Paint::solid({0, 0, 0, 1});
  back->alpha = 0.4;
  auto page = topLine(platform::Fonts::kSystemFontBold, 60, 0, 0);
  page->fill = platform::Paint::solid({1, 1, 1, 1});
  text = {page};
  labelUpdater =
      everyFrame([this, page](double) { page->setText("PAGE = " + pageIdText(gal_.pageCur)); });
  // Sets the text at once, so the placeholder from `topLine` is not left standing until the next
  // frame.
  page->setText("PAGE = " + pageIdText(gal_.pageCur));
}

void DebugConsole::wireframe() {
  platform::Display& display = platform_.display;
  auto button = display.newGroup(platform_.stage.top);
  button->x = device_.screenWidth - 120;
  button->y = 60;
  // Made outside the group because the face is sized from the label; inserted after the face, it
  // is drawn over it.
  auto label = display.newText(nullptr, {.text = "Wireframe", .fontSize = 60});
  auto face = display.newRoundRect(button, 0, 0, label->width() + 40, label->height() + 20, 12);
  button->insert(label);
  // The face's own listener holds this, so it holds the face and the label by plain pointer.
  auto paint = [face = face.get(), label = label.get()](bool pressed) {
    face->fill = platform::Paint::solid(pressed ? platform::Color{0.2, 0.2, 0.2, 1}
                                                : platform::Color{0.7, 0.7, 0.7, 1});
    label->fill = platform::Paint::solid(pressed ? platform::Color{1, 0, 0, 0.5}
                                                 : platform::Color{0, 0, 0, 1});
  };
  paint(false);
  face->addTouchListener(lifetime_.guard([this, paint](platform::TouchEvent& event) {
    switch (event.phase) {
      case platform::TouchPhase::Began:
        platform_.touches.setFocus(event.target, event.id);
        paint(true);
        break;
      case platform::TouchPhase::Ended:
        wireframeOn = !wireframeOn;
        paint(false);
        break;
      // Only a release turns the switch; a cancelled touch restores the colours and leaves
      // `wireframeOn` as it was.
      case platform::TouchPhase::Cancelled:
        paint(false);
        break;
      case platform::TouchPhase::Moved:
        break;
    }
    return true;
  }));
}

Btl& DebugConsole::btl() {
  // Made at the first call with the default settings, which means mode 1: what the timers ask for
  // goes to the diagnostic output and the returned values are dropped.
  if (!btl_) btl_ = std::make_unique<Btl>(platform_, device_);
  Btl* profiler = btl_.get();
  timers_.push_back(platform_.runtime.timers.schedule(
      1000, lifetime_.guard([profiler](platform::TimerEvent&) { profiler->extraGlobals(); }), 0));
  timers_.push_back(
      platform_.runtime.timers.schedule(1000, lifetime_.guard([profiler](platform::TimerEvent&) {
        profiler->systemMemory();
        profiler->textureMemory();
      }),
                                        0));
  return *btl_;
}

void DebugConsole::suffix() {
  platform_.log.print("Imagesuffix = " + platform_.display.imageSuffix());
}

void DebugConsole::fontNames() {
  std::error_code error;
  const auto folder = platform_.content.root() / "fonts";
  // The error code overloads keep a missing or unreadable folder from throwing; the loop then ends
  // and no more names are written.
  std::filesystem::directory_iterator entry(folder, error), end;
  for (; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Only names with a capital N are written: "Nova.ttf" would be, "nova.ttf" would not.
    if (name.find('N') != std::string::npos) platform_.log.print("fonts = " + name);
  }
}

}  // namespace book
