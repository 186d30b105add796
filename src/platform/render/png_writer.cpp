#include "platform/render/png_writer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/render/pixel_io.hpp"

namespace platform {

PngWriter::~PngWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PngWriter::write(PixelImage pixels, std::string file) {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) {
    // The image library sets its PNG support up on first use: done here, on the caller's
    // thread, so the writing thread and the caller's own PNG writes never both set it up.
    IMG_Init(IMG_INIT_PNG);
    thread_ = std::thread([this] { serve(); });
  }
  queue_.emplace_back(std::move(pixels), std::move(file));
  wake_.notify_one();
}

void PngWriter::finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void PngWriter::serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) {  // stopping, with nothing left to write
      // A file that could not be written left SDL's error text in storage of this thread's.
      SDL_TLSCleanup();
      return;
    }
    auto [pixels, file] = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    writePng(pixels, file);
    lock.lock();
    writing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace platform
