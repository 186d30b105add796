// The longest frame while a narration starts: a page part asks for a 60 s Ogg Vorbis
// narration, which plays on channel 1 one frame later, on the SDL_mixer backend. Each
// iteration's time is its longest frame over half a second of real-time frames; the goal is
// that no frame takes longer than 20 ms, and the narration must be sounding by the end of the
// half second. Without a sound device, SDL's dummy driver mixes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/audio/sdl_audio.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr int kChannels = 128;
constexpr double kWatchMs = 500;
const char* const kNarration = "eng_bench_60s";

void writePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Encodes a stereo tone of kSeconds with libvorbisenc.
void writeOgg(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 2, kRate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(out, page);

  constexpr int kChunk = 4096;
  long written = 0;
  bool ended = false;
  while (!ended) {
    int frames = static_cast<int>(std::min<long>(kChunk, long{kRate} * kSeconds - written));
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, frames);
      for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(written + i) / kRate;
        buffer[0][i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440 * t));
        buffer[1][i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 660 * t));
      }
      written += frames;
    }
    vorbis_analysis_wrote(&dsp, frames);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
          writePage(out, page);
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

void narrationStart(benchmark::State& state) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path root = fs::temp_directory_path() / ("stream_bench_" + std::to_string(getpid()));
  writeOgg(root / "audio" / "eng" / (std::string(kNarration) + ".ogg"));

  platform::Log log;
  log.setSilenced(true);
  platform::ContentRoot content(root);
  platform::Runtime runtime(platform::ClockKind::Real);
  auto audio = platform::SdlAudio::open(runtime, log, content, kChannels);
  if (!audio) {
    state.SkipWithError("no sound device");
    return;
  }
  book::Gal gal(runtime);
  book::Device device;
  book::Audiolist sounds(*audio, runtime, log, gal, device);

  double worstMs = 0;
  for (auto _ : state) {
    gal.scChange = true;
    // Asked for by a page part, inside a frame, to play in the next one.
    runtime.timers.schedule(
        0, [&](platform::TimerEvent&) { sounds.vo({.name = kNarration, .delay = 1}); });
    double longestMs = 0;
    auto watchEnd = Clock::now() + std::chrono::duration<double, std::milli>(kWatchMs);
    while (Clock::now() < watchEnd) {
      auto start = Clock::now();
      runtime.frame();
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longestMs = std::max(longestMs, ms);
      SDL_Delay(static_cast<Uint32>(std::max(0.0, platform::Runtime::kFrameMs - ms)));
    }
    if (Mix_Playing(book::Audiolist::kNarrationChannel - 1) == 0) {
      state.SkipWithError("the narration did not start");
      break;
    }
    worstMs = std::max(worstMs, longestMs);
    state.SetIterationTime(longestMs / 1000);
    sounds.dispose();
  }
  state.counters["worst_frame_ms"] = worstMs;
  std::error_code ec;
  fs::remove_all(root, ec);
}

BENCHMARK(narrationStart)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
