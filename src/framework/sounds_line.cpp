/*
 * Reports what is sounding by walking the channels from 1 upwards, skipping idle ones, and turning
 * each channel's handle back into a name from the audiolist.
 */
#include "framework/sounds_line.hpp"

#include <cstdio>

namespace book {

namespace {

// Two names may share one file: the one that names the channel is preferred.
std::string soundName(const Audiolist& audiolist, int channel,
                      const platform::SoundHandle& handle) {
  // A name must match both channel and handle here; the second pass drops the channel and also
  // looks through earlierStreams.
  for (const auto& [name, sound] : audiolist.loaded()) {
    if (sound.channel == channel && sound.audio == handle) return name;
  }
  for (const auto& [name, sound] : audiolist.loaded()) {
    if (sound.audio == handle) return name;
    for (const auto& earlier : sound.earlierStreams) {
      if (earlier == handle) return name;
    }
  }
  // With no match, a handle shows its path and a null one "?".
  return handle ? handle->path : "?";
}

}  // namespace

std::string soundsLine(const Audiolist& audiolist, const platform::Audio& audio) {
  std::string line = "sounds";
  for (int channel = 1; channel <= audio.channelCount(); ++channel) {
    if (!audio.isActive(channel)) continue;
    char volume[16];
    std::snprintf(volume, sizeof volume, "%.2f", audio.volume(channel));
    line.append(" ").append(std::to_string(channel)).append(":");
    line.append(soundName(audiolist, channel, audio.soundOn(channel))).append("@").append(volume);
    if (audio.isPaused(channel)) line += " paused";
  }
  return line;
}

}  // namespace book
