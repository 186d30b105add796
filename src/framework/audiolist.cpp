#include "framework/audiolist.hpp"

#include "platform/audio/audio.hpp"

namespace book {

Audiolist::Audiolist(platform::Platform& platform, Gal& gal, const Device& device)
    : platform_(platform), gal_(gal), device_(device) {}

void Audiolist::create(const ListRequest&) {}

void Audiolist::vo(const NarrationRequest& request) {
  if (!gal_.isVoOn) {
    if (request.complete && gal_.scChange) request.complete();
    return;
  }
  std::string lang = gal_.lang;
  std::string file = "audio/" + lang + "/" + request.name + (device_.isApple ? ".m4a" : ".ogg");
  auto start = [this, file, complete = request.complete](platform::TimerEvent&) {
    platform::PlayOptions options;
    options.channel = 1;
    options.onComplete = [this, complete](const platform::SoundCompletion& done) {
      if (done.completed && complete && gal_.scChange) complete();
    };
    platform_.audio->play(platform_.audio->loadStream(file), options);
  };
  gal_.stashTimer("audio_vo",
                  platform_.runtime.timers.performWithDelay(request.delay.value_or(1000), start));
}

void Audiolist::fadeOut(const FadeOutRequest&) {}

void Audiolist::globlDispose(const GloblArg&) {}

void Audiolist::dispose() {}

}  // namespace book
