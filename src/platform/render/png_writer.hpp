#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/display/pixels.hpp"

namespace platform {

// Writes PNG files on a thread of its own, so that whoever asks for one goes on drawing while
// it is encoded. Files are written in the order asked for; the thread starts at the first
// write. A file that cannot be written is let go: callers use this for files nothing waits on.
class PngWriter {
 public:
  PngWriter() = default;
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Queues the pixels, straight (not premultiplied) RGBA, to be written to the file.
  void write(PixelImage pixels, std::string file);
  // Returns once every file asked for so far is written or let go.
  void finish();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<PixelImage, std::string>> queue_;
  bool writing_ = false;  // the thread holds a file taken off the queue
  bool stopping_ = false;
  std::thread thread_;

  void serve();
};

}  // namespace platform
