#pragma once

#include "book/keep_awake.hpp"
#include "framework/audiolist.hpp"
#include "framework/gal.hpp"
#include "framework/page_control.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"

namespace book {

// The Android back key and app resume. The first "YES" to the back key's alert goes back to
// the last story page (from the home page it leaves the app); every later one only offers
// the exit.
class BackKey {
 public:
  BackKey(platform::Platform& platform, Gal& gal, PageControl& control, Audiolist& audiolist,
          KeepAwake& keepAwake);
  ~BackKey();
  BackKey(const BackKey&) = delete;
  BackKey& operator=(const BackKey&) = delete;

  void install();
  int counter() const { return counter_; }

 private:
  platform::Platform& platform_;
  Gal& gal_;
  PageControl& control_;
  Audiolist& audiolist_;
  KeepAwake& keepAwake_;
  int counter_ = 1;
  int keyListener_ = 0;
  // Alert answers come back on a later frame; they act only while this object lives.
  platform::Lifetime lifetime_;

  bool onKey(const platform::KeyEvent& event);
  void onAnswer(int button);
  void onResume();
};

}  // namespace book
