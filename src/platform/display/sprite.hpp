#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/sheet.hpp"

namespace platform {

// An animated image: one sequence at a time of an image sheet's frames. Time moves only
// through update(), which the frame loop calls with the frame's time.
class Sprite : public Image {
 public:
  Sprite(ImageSheet sheet, std::vector<SpriteSequence> sequences);

  const ImageSheet& sheet() const { return sheet_; }
  const SpriteSequence& sequence() const { return sequences_[current_]; }

  void play();
  void pause();
  // Switches to the named sequence, stopped at its first frame; an unknown name does nothing.
  void setSequence(const std::string& name);
  // Shows a frame of the current sequence (1-based); a playing sprite goes on from there.
  void setFrame(int frame);
  bool isPlaying() const { return playing_; }
  // The frame of the current sequence on show, 1-based.
  int frame() const { return frame_; }
  // The sheet frame on show, 1-based; its rectangle in sheet units.
  int sheetFrame() const;
  std::array<int, 4> frameRect() const;

  void update(double nowMs);

 private:
  ImageSheet sheet_;
  std::vector<SpriteSequence> sequences_;
  std::size_t current_ = 0;
  bool playing_ = false;
  bool finished_ = false;  // a counted sequence ran to its end
  int frame_ = 1;
  double now_ = 0;
  double position_ = 0;  // ms into the sequence at `since_`
  double since_ = 0;
  double frameMs() const;
  void showPosition(double ms);
};

// The live sprites, advanced together once a frame.
class Sprites {
 public:
  void add(const std::shared_ptr<Sprite>& sprite);
  void update(double nowMs);
  double now() const { return now_; }

 private:
  std::vector<std::weak_ptr<Sprite>> sprites_;
  double now_ = 0;
};

}  // namespace platform
