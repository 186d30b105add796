#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/activities/activity_page.hpp"
#include "platform/display/shapes.hpp"
#include "scripts/skybox.hpp"

namespace book {

// The turnable bird: 36 pictures of the bird standing in a forest panorama. A sideways drag
// turns the bird a picture at a time and the forest behind it by 15 degrees; a keyboard at the
// bottom plays twelve recorded calls with their captions, and "more" opens the text panel
// about the bird's voice. Task 1 counts the first drag, the first tab press and the first
// more press.
class PageInteract : public ActivityPage {
 public:
  static constexpr int kFrames = 36;
  static constexpr double kYawStep = 15;  // degrees a step
  static constexpr double kLockMs = 70;   // between two steps at the least
  static constexpr double kTabRow = 144;  // of the keyboard, shown while it is closed
  static constexpr double kIntroMs = 3000;

  // A picture's width, height and the x of its centre, in art units of a 1024-wide layout.
  struct FrameRow {
    double w = 0, h = 0, x = 0;
  };
  // Row n - 1 is frame n.
  static const std::array<FrameRow, kFrames>& frameTable();

  // A key of the keyboard: its name, the sound it plays and its caption.
  struct KeyRow {
    std::string name, sound, caption;
  };
  static const std::vector<KeyRow>& keys();

  explicit PageInteract(const EngineServices& services);
  void setup() override;

  // The turn: the frame on show (1 to 36) and the panorama's yaw.
  int currentFrame() const { return current_; }
  double yaw() const { return yaw_; }
  const Skybox* skybox() const { return skybox_.get(); }
  // Frame n at index n - 1.
  const std::vector<std::shared_ptr<platform::Rect>>& frames() const { return frames_; }
  // The keyboard's full height, and its y when closed and when open.
  double keyboardHeight() const { return keyboardHeight_; }
  double keyboardClosedY() const { return screenHeight - kTabRow; }
  double keyboardOpenY() const { return screenHeight - keyboardHeight_; }

 protected:
  void build() override;
  void leave() override;

 private:
  enum class Turn { Left, Right };

  StageList startUp() const;
  void makeFrames();
  // Shows frame n with picture `picture`; every other frame holds the placeholder.
  void fill(int n, const std::string& picture);
  static std::string picture(int n);

  void introEnd();
  void keyboardIntro();
  bool drag(platform::TouchEvent& touch);
  void hideHints();
  void step(Turn turn);

  void playKey(const platform::Event& event);
  void setKey(const platform::Event& event);
  void more(const platform::Event& event);
  void caption(const std::string& text);

  // A tween of the keyboard or of the layer `more`, after the one running on it is cancelled.
  void moveKeyboard(TweenRequest request);
  void moveMore(TweenRequest request);
  // The press of a control: its focus and its switch; `release` gives both back.
  void hold(const platform::ObjectPtr& control);
  void release(const platform::ObjectPtr& control);

  std::vector<std::shared_ptr<platform::Rect>> frames_;
  std::unique_ptr<Skybox> skybox_;
  std::shared_ptr<platform::Text> caption_;
  int current_ = 1;
  double yaw_ = 0;
  std::optional<double> lastX_;
  bool locked_ = false;
  bool hintsGone_ = false;
  double keyboardHeight_ = 0;
  double keyboardRest_ = 0;
  std::vector<std::weak_ptr<platform::DisplayObject>> held_;  // controls holding the focus
};

}  // namespace book
