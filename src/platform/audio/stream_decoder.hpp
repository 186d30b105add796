#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct Mix_Chunk;

namespace platform {

// A stream file being decoded on the decoder's thread.
class DecodedStream {
 public:
  explicit DecodedStream(std::filesystem::path file) : file_(std::move(file)) {}
  ~DecodedStream();  // frees a decoded chunk that nobody took
  DecodedStream(const DecodedStream&) = delete;
  DecodedStream& operator=(const DecodedStream&) = delete;

  // False while decoding; then true once, handing over the chunk (nullptr when the file
  // could not be decoded).
  bool take(Mix_Chunk*& chunk);

 private:
  friend class StreamDecoder;
  void finish(Mix_Chunk* chunk);

  const std::filesystem::path file_;
  std::mutex mutex_;
  bool done_ = false;
  bool taken_ = false;
  Mix_Chunk* chunk_ = nullptr;
};

// Decodes whole stream files in the background, one after another, so that opening a long
// narration or tune never holds up a frame. SDL_mixer must stay open while it lives.
class StreamDecoder {
 public:
  StreamDecoder();
  // Finishes the file being decoded and gives up the ones still waiting.
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  std::shared_ptr<DecodedStream> decode(std::filesystem::path file);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<DecodedStream>> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
