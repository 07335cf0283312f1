// Fixture of the animated-picture and splash tests: GIF data made from the 4-colour test palette, a
// folder to put the files in, and the shared tick driven by a fake clock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "foundation/files/FileSpec.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"
#include "platform/os/SoundPlayer.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/PictureEx.h"

namespace picturetest {

// data/three-frames.gif, written byte by byte from the GIF89a layout: a 4 x 4 logical screen with a
// global table of 4 colours (black, red, green, blue), a NETSCAPE2.0 application block and a comment,
// then three frames, each a graphic control extension (disposal 1) and an image without a local table:
// red 4 x 4 at (0, 0) with delay 10, green 2 x 2 at (1, 1) with delay 3, blue 2 x 2 at (2, 2) with
// delay 0. The image data is LZW with code size 2 that sends a clear code before every two pixels,
// so that the code width stays at 3 bits (the same scheme as GifBuilder below).
inline std::vector<uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(ALDRANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds GIF89a data with the 4-colour test palette.
class GifBuilder {
 public:
  GifBuilder(int width, int height) {
    bytes_ = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(width);
    Le16(height);
    bytes_.insert(bytes_.end(), {0x81, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  }
  // A frame filled with one palette colour; without a graphic control extension when control is false.
  GifBuilder& Frame(int x, int y, int w, int h, uint8_t color, uint16_t delay, uint8_t disposal, bool control = true) {
    if (control) {
      bytes_.insert(bytes_.end(), {'!', 0xF9, 4, static_cast<uint8_t>(disposal << 2)});
      Le16(delay);
      bytes_.insert(bytes_.end(), {0, 0});
    }
    bytes_.push_back(',');
    Le16(x);
    Le16(y);
    Le16(w);
    Le16(h);
    bytes_.push_back(0);
    Lzw(std::vector<uint8_t>(static_cast<std::size_t>(w * h), color));
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = bytes_;
    out.push_back(';');
    return out;
  }

 private:
  void Le16(int v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Lzw(const std::vector<uint8_t>& pixels) {
    std::vector<bool> bits;
    auto emit = [&](int code) {
      for (int i = 0; i < 3; ++i) bits.push_back((code >> i) & 1);
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (i % 2 == 0) emit(4);  // clear
      emit(pixels[i]);
    }
    emit(5);  // end of information
    std::vector<uint8_t> packed((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
      if (bits[i]) packed[i / 8] |= static_cast<uint8_t>(1 << (i % 8));
    bytes_.push_back(2);
    for (std::size_t i = 0; i < packed.size(); i += 255) {
      const std::size_t n = std::min<std::size_t>(255, packed.size() - i);
      bytes_.push_back(static_cast<uint8_t>(n));
      bytes_.insert(bytes_.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                    packed.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
};

class TempDir {
 public:
  void Write(const std::string& name, const std::vector<uint8_t>& data) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  CFileSpec Folder() const { return CFileSpec(CStr::FromUtf8(path_ + "/")); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  testsupport::TempFolder folder_{"splash-test-"};
  std::string path_ = folder_.Path().string();
};

struct CountingListener : CPictureEx::CNotify {
  int ends = 0;
  void OnPictureEnd() override { ++ends; }
};

class PictureExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::win::System().Reset();
    platform::sound::ClearRecordedCalls();
  }
  void TearDown() override { platform::win::System().Reset(); }
  // One pass of the shared tick, ms later.
  void Tick(uint32_t ms = 100) {
    clock.Advance(ms);
    TickTimerProc();
  }
  platform::clock::FakeClock clock{5000};
  TempDir dir;
};

}  // namespace picturetest
