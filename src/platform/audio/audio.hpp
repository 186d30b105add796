#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A loaded sound or stream.
struct Sound {
  std::string path;      // as asked for, relative to the content root
  double lengthMs = 0;   // its real length, or the stand-in length when it could not be read
  bool missing = false;  // the file could not be opened or decoded
  bool stream = false;
};
using SoundHandle = std::shared_ptr<Sound>;

// How a played sound ended: by itself, or stopped (stop, fade-out, free).
struct SoundCompletion {
  int channel = 0;
  SoundHandle sound;
  bool completed = false;  // true: it ended by itself
};

struct PlayOptions {
  int channel = 0;  // 0: the first free channel that is not reserved
  int loops = 0;    // extra runs after the first; -1 endless
  std::function<void(const SoundCompletion&)> onComplete;  // called on the frame loop
};

// One record of the mixer's history, for tests and the runner.
struct MixerRecord {
  double time = 0;  // ms on the runtime clock
  std::string
      what;  // "play", "stop", "pause", "resume", "volume", "fade", "fadeOut", "rewind", "master"
  int channel = 0;
  std::string sound;  // path of the sound, where one is involved
  double value = 0;   // volume, target volume or loop count
  double ms = 0;      // fade time
};

// The mixer. Channels are numbered from 1. A request on a channel outside 1..channelCount
// is refused with a diagnostic line. Completions are delivered on the frame loop.
class Audio {
 public:
  virtual ~Audio() = default;

  virtual int channelCount() const = 0;
  virtual void reserveChannels(int count) = 0;  // channels 1..count are never picked as free
  virtual int reservedChannels() const = 0;
  // The first channel above the reserved ones that is neither playing nor paused; 0 when none.
  virtual int findFreeChannel() const = 0;

  // A missing or undecodable file is reported and gives a sound marked missing, which
  // completes (by itself) as soon as it is played.
  virtual SoundHandle loadSound(const std::string& path) = 0;
  virtual SoundHandle loadStream(const std::string& path) = 0;
  // Stops it where it plays (a stop, not an end) and lets it go.
  virtual void dispose(const SoundHandle& sound) = 0;

  // Plays on the channel (or a free one); returns the channel used, 0 when none was free.
  virtual int play(const SoundHandle& sound, const PlayOptions& options) = 0;
  virtual void stop(int channel) = 0;    // 0: every channel
  virtual void pause(int channel) = 0;   // 0: every channel
  virtual void resume(int channel) = 0;  // 0: every channel
  virtual void rewind(int channel) = 0;
  virtual bool isPlaying(int channel) const = 0;  // sounding, not paused
  virtual bool isActive(int channel) const = 0;   // playing or paused
  virtual bool isPaused(int channel) const = 0;
  virtual SoundHandle soundOn(int channel) const = 0;

  virtual double volume(int channel) const = 0;
  virtual void setVolume(int channel, double volume) = 0;  // 0: every channel; cancels a fade
  // A linear fade to a volume; replaces any running fade of the channel.
  virtual void fade(int channel, double toVolume, double ms) = 0;
  // Fades to 0, then stops (a stop, not an end).
  virtual void fadeOut(int channel, double ms) = 0;
  virtual double masterVolume() const = 0;
  virtual void setMasterVolume(double volume) = 0;

  virtual const std::vector<MixerRecord>& record() const = 0;
};

}  // namespace platform
