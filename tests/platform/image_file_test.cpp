/*
 * Checks the PNG structure check and the image reader on bytes built in memory. Hand-made starts
 * of PNGs and cuts of a real encoded one go through pngFault row by row, each with its exact
 * message, empty when nothing is wrong; a last test takes files on disk through readImageFile.
 */
#include "platform/display/image_file.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/row_names.hpp"

namespace platform {
namespace {

std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A PNG's signature and header chunk of that size (the checksum is not checked).
std::string pngStart(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes += bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height);
  // The explicit 5 keeps the three zero bytes, at which a plain C string would end. The result is
  // 33 bytes long: 8 of signature and 25 of header chunk.
  bytes += std::string("\x08\x06\0\0\0", 5) + bigEndian(0);
  return bytes;
}

// A real 2x2 PNG, encoded by the image library in memory: every process of this test
// builds its rows at start-up, so a shared file would be read while another one writes it.
std::string realPng() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, 0xff0000ff);
  std::string bytes(4096, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 leaves the stream open, so its position can still be read as the encoded length. A
  // memory stream cannot grow: the PNG must fit the 4096 bytes.
  IMG_SavePNG_RW(surface, out, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

struct PngRow {
  std::string name;
  std::string bytes;
  std::string fault;  // "" when the bytes hold together
};

class PngCheck : public ::testing::TestWithParam<PngRow> {};

TEST_P(PngCheck, RefusesWhatADecoderWouldReadPastTheFileFor) {
  EXPECT_EQ(pngFault(GetParam().bytes), GetParam().fault);
}

// The cuts rest on the chunk layout: 33 bytes end exactly after the header chunk, so nothing is
// cut in two, while 40 leave only 7 of the 8 bytes that hold the next chunk's length and type.
std::vector<PngRow> pngRows() {
  std::string real = realPng();
  // 81 bytes: a 1x1 header, then a chunk declaring 0x63000000 bytes, then the end.
  std::string lying = pngStart(1, 1) + bigEndian(0x63000000) + "IDAT";
  // 33 bytes of start and 8 of length and type make 41, so 40 of filling follow.
  lying += std::string(81 - lying.size(), 'x');
  return {
      {.name = "a real file", .bytes = real, .fault = ""},
      {.name = "not a PNG", .bytes = "\xff\xd8\xff\xe0 a JPEG", .fault = ""},
      {.name = "a chunk longer than the file",
       .bytes = lying,
       .fault = "a chunk \"IDAT\" of 1660944384 bytes runs past the end of the file"},
      {.name = "past the texture limit",
       .bytes = pngStart(16000, 16000),
       .fault = "its size 16000x16000 is past 8192x8192"},
      {.name = "cut in a chunk",
       .bytes = real.substr(0, 40),
       .fault = "a chunk is cut off by the end of the file"},
      {.name = "cut after a chunk",
       .bytes = real.substr(0, 33),
       .fault = "it ends before its last chunk"},
      {.name = "no header",
       .bytes = std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(0) + "IEND" + bigEndian(0),
       .fault = "it does not start with its header"},
  };
}

INSTANTIATE_TEST_SUITE_P(Files, PngCheck, ::testing::ValuesIn(pngRows()), harness::rowName);

TEST(ReadImageFile, DecodesARealFileAndNamesWhyItRefusesAnother) {
  // The process id keeps test processes running side by side out of each other's folder.
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("image_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "image_file_ok.png", std::ios::binary) << realPng();
  std::string fault;
  ImageSurface surface = readImageFile(dir / "image_file_ok.png", fault);
  ASSERT_TRUE(surface) << fault;
  EXPECT_EQ(surface->w, 2);

  std::string lying = pngStart(1, 1) + bigEndian(0x63000000) + "IDAT" + std::string(40, 'x');
  std::ofstream(dir / "image_file_lying.png", std::ios::binary) << lying;
  EXPECT_FALSE(readImageFile(dir / "image_file_lying.png", fault));
  EXPECT_EQ(fault, "a chunk \"IDAT\" of 1660944384 bytes runs past the end of the file");
  // pngFault finds no fault in bytes that are not a PNG; decodeImage has to refuse them itself.
  EXPECT_FALSE(decodeImage("<svg></svg>", fault));
  EXPECT_EQ(fault, "it is neither a PNG nor a JPEG image");
  EXPECT_FALSE(readImageFile(dir / "image_file_none.png", fault));
  EXPECT_EQ(fault, "the file cannot be read");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
