/*
 * Runs one worker thread that loads queued files in order and hands each result over through a
 * DecodedStream shared with the caller. decode() queues and returns at once; the caller polls
 * take() until it gives true. The queue and each stream have their own mutex.
 */
#include "platform/audio/stream_decoder.hpp"

#include <SDL_mixer.h>
#include <SDL_thread.h>

#include <utility>

namespace platform {

DecodedStream::~DecodedStream() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

bool DecodedStream::take(Mix_Chunk*& chunk) {
  std::lock_guard lock(mutex_);
  if (!done_ || taken_) return false;
  taken_ = true;
  chunk = std::exchange(chunk_, nullptr);
  return true;
}

void DecodedStream::finish(Mix_Chunk* chunk) {
  std::lock_guard lock(mutex_);
  chunk_ = chunk;
  done_ = true;
}

StreamDecoder::StreamDecoder() : thread_([this] { run(); }) {}

StreamDecoder::~StreamDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // Needs no lock, as the worker has been joined; finishing with null lets a holder's take()
  // succeed rather than wait for ever.
  for (const auto& stream : waiting_) stream->finish(nullptr);
}

std::shared_ptr<DecodedStream> StreamDecoder::decode(std::filesystem::path file) {
  auto stream = std::make_shared<DecodedStream>(std::move(file));
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(stream);
  }
  wake_.notify_one();
  return stream;
}

void StreamDecoder::run() {
  for (;;) {
    std::shared_ptr<DecodedStream> stream;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) {
        // SDL keeps per-thread data (its error text) that only its own threads free.
        SDL_TLSCleanup();
        return;
      }
      stream = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Loads with the queue unlocked, so decode() is not held up meanwhile.
    stream->finish(Mix_LoadWAV(stream->file_.string().c_str()));
  }
}

}  // namespace platform
