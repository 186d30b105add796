/*
 * Asks the reader to confirm the back key and asks for the current page again when the app
 * resumes. install() registers both handlers; a released key leads from onKey() to the alert, its
 * answer to onAnswer(), where counter_ decides between the last page and leaving the app.
 */
#include "book/back_key.hpp"

#include "platform/system/system.hpp"

namespace book {
namespace {
constexpr int kYes = 2;  // the buttons are "NO", "YES"
}

BackKey::BackKey(platform::Platform& platform, Gal& gal, PageControl& control, Audiolist& audiolist,
                 KeepAwake& keepAwake)
    : platform_(platform),
      gal_(gal),
      control_(control),
      audiolist_(audiolist),
      keepAwake_(keepAwake) {}

BackKey::~BackKey() {
  // Zero means install() never ran, as on devices other than Android, so there is no resume
  // handler to clear either.
  if (keyListener_ == 0) return;
  platform_.runtime.keys.removeListener(keyListener_);
  platform_.system->onResume(nullptr);
}

void BackKey::install() {
  keyListener_ =
      platform_.runtime.keys.addListener([this](const platform::KeyEvent& e) { return onKey(e); });
  platform_.system->onResume([this] { onResume(); });
}

bool BackKey::onKey(const platform::KeyEvent& event) {
  if (event.keyName != "back" || event.phase != platform::KeyPhase::Up) return false;
  platform_.system->showAlert(
      {.title = counter_ == 1 ? "BACK" : "EXIT",
       .message = "ARE YOU SURE?",
       .buttons = {"NO", "YES"},
       .onAnswer = lifetime_.guard([this](int button) { onAnswer(button); })});
  return true;
}

void BackKey::onAnswer(int button) {
  if (button != kYes) return;
  if (counter_ == 1) {
    // Moves on before the page change, so the next alert reads "EXIT" even if changePage()
    // refuses; a "NO" leaves it at 1.
    counter_ = 2;
    if (gal_.pageCur == PageId(std::string("cover"))) {
      platform_.system->exitApp();
      return;
    }
    audiolist_.globlDispose();
    control_.changePage(gal_.pageLast);
    return;
  }
  counter_ = 3;
  platform_.system->exitApp();
}

void BackKey::onResume() {
  audiolist_.globlDispose();
  // The same page is a full turn: it is torn down and built anew, with its parts counted from the
  // start.
  control_.changePage(gal_.pageCur);
  keepAwake_.restart();
}

}  // namespace book
