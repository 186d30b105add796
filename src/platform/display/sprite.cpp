/*
 * Turns elapsed time into a frame of an image sheet. Sprites::update passes the frame time to each
 * live sprite, and a playing one shows the frame at position_ plus the time since since_. Pausing
 * banks that time in position_, while starting to play or setting a frame counts afresh from now_.
 */
#include "platform/display/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.hpp"

namespace platform {

namespace {

SpriteSequence wholeSheet(const ImageSheet& sheet) {
  SpriteSequence all;
  all.count = std::max(1, static_cast<int>(sheet.frames.size()));
  return all;
}

// A start past the sheet's end falls back to the first frame, and an empty sheet to a zero size.
std::array<int, 4> firstFrame(const ImageSheet& sheet, const SpriteSequence& sequence) {
  auto index = static_cast<std::size_t>(std::max(0, sequence.start - 1));
  if (index < sheet.frames.size()) return sheet.frames[index];
  return sheet.frames.empty() ? std::array<int, 4>{0, 0, 0, 0} : sheet.frames.front();
}

}  // namespace

Sprite::Sprite(ImageSheet sheet, std::vector<SpriteSequence> sequences)
    : Image(Kind::Sprite, sheet.path, 0, 0),
      sheet_(std::move(sheet)),
      sequences_(std::move(sequences)) {
  if (sequences_.empty()) sequences_.push_back(wholeSheet(sheet_));
  // A count of at least 1 keeps frameMs() and the period in showPosition() from dividing by zero.
  for (auto& sequence : sequences_) sequence.count = std::max(1, sequence.count);
  file = sheet_.file;
  fill = Paint::solid({1, 1, 1, 1});
  auto rect = firstFrame(sheet_, sequences_.front());
  width_ = rect[2];
  height_ = rect[3];
}

double Sprite::frameMs() const {
  const auto& s = sequence();
  return s.time > 0 ? s.time / s.count : Runtime::kFrameMs;
}

void Sprite::showPosition(double ms) {
  const auto& s = sequence();
  // The small tolerance keeps whole-frame times from slipping a frame.
  auto step = static_cast<long long>(std::floor(ms / frameMs() + 1e-6));
  bool bounce = s.loopDirection == "bounce" && s.count > 1;
  // A bounce shows its end frames once a run: 4 frames have a period of 6, shown as 1 2 3 4 3 2.
  long long period = bounce ? 2LL * s.count - 2 : s.count;
  if (s.loopCount > 0 && step >= period * s.loopCount) {
    playing_ = false;
    finished_ = true;
    // A bounce comes to rest back on frame 1, a forward run on its last frame.
    frame_ = bounce ? 1 : s.count;
    return;
  }
  auto at = static_cast<int>(step % period);
  frame_ = at < s.count ? at + 1 : static_cast<int>(period) - at + 1;
}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  // Only a run that ended starts over; a paused one goes on from position_.
  if (finished_) position_ = 0;
  finished_ = false;
  since_ = now_;
}

void Sprite::pause() {
  if (!playing_) return;
  position_ += now_ - since_;
  playing_ = false;
}

void Sprite::setSequence(const std::string& name) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const SpriteSequence& s) { return s.name == name; });
  if (it == sequences_.end()) return;
  current_ = static_cast<std::size_t>(it - sequences_.begin());
  playing_ = false;
  finished_ = false;
  frame_ = 1;
  position_ = 0;
}

void Sprite::setFrame(int frame) {
  frame_ = std::clamp(frame, 1, sequence().count);
  position_ = (frame_ - 1) * frameMs();
  since_ = now_;
  finished_ = false;
}

int Sprite::sheetFrame() const {
  return sequence().start + frame_ - 1;
}

std::array<int, 4> Sprite::frameRect() const {
  // A sheet frame of 0 wraps to a huge index and so takes the fallback below.
  auto index = static_cast<std::size_t>(sheetFrame() - 1);
  if (index < sheet_.frames.size()) return sheet_.frames[index];
  return {0, 0, static_cast<int>(width_), static_cast<int>(height_)};
}

void Sprite::update(double nowMs) {
  now_ = nowMs;
  if (playing_) showPosition(position_ + now_ - since_);
}

void Sprites::add(const std::shared_ptr<Sprite>& sprite) {
  // Sets the sprite's clock first, so that a play() before the next frame does not count from 0.
  sprite->update(now_);
  sprites_.push_back(sprite);
}

void Sprites::update(double nowMs) {
  now_ = nowMs;
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& s) { return s.expired(); });
  const auto live = sprites_;
  for (const auto& weak : live)
    if (auto sprite = weak.lock()) sprite->update(nowMs);
}

}  // namespace platform
