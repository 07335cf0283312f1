#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/picture/PdfDeflate.h"

namespace platform::win {
namespace {

// A page-like text: numbers and operators, some of it repeated.
std::string PageText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i % 977) + " " + std::to_string(i * 7 % 613) + " l\n";
  return text;
}

std::string Inflated(const std::vector<unsigned char>& deflated, size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, deflated.data(), deflated.size()) != Z_OK) return {};
  out.resize(length);
  return out;
}

// A stream started inside the scope, fed in chunks as Qt's PDF engine feeds it and finished into small
// output buffers, after the scope has closed: a whole zlib stream of the input, with zlib's counts.
TEST(PdfDeflateTest, StreamStartedInScopeIsWholeZlibStream) {
  const std::string text = PageText();
  z_stream stream{};
  std::optional<PdfDeflateScope> scope(std::in_place, true);
  ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
  scope.reset();
  std::vector<unsigned char> out;
  unsigned char chunk[7];
  const size_t third = text.size() / 3;
  for (size_t from = 0; from < text.size(); from += third) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + from));
    stream.avail_in = static_cast<uInt>(std::min(third, text.size() - from));
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    ASSERT_EQ(deflate(&stream, Z_NO_FLUSH), Z_OK);
    EXPECT_EQ(stream.avail_in, 0u);
    out.insert(out.end(), chunk, stream.next_out);
  }
  EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_STREAM_ERROR) << "a whole stream takes no other flush";
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    result = deflate(&stream, Z_FINISH);
    out.insert(out.end(), chunk, stream.next_out);
  }
  ASSERT_EQ(result, Z_STREAM_END);
  stream.next_out = chunk;
  stream.avail_out = sizeof chunk;
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END) << "finished, nothing more";
  EXPECT_EQ(stream.total_in, text.size());
  EXPECT_EQ(stream.total_out, out.size());
  EXPECT_LT(out.size(), text.size());
  EXPECT_EQ(stream.adler, adler32(1, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  EXPECT_EQ(deflateEnd(&stream), Z_OK);
  EXPECT_EQ(Inflated(out, text.size()), text);
}

// zlib's one-call compress inside the scope: a too small buffer is zlib's buffer error, not a short stream.
TEST(PdfDeflateTest, CompressInScopeKeepsZlibAnswers) {
  const std::string text = PageText();
  const PdfDeflateScope scope(true);
  std::vector<unsigned char> out(100);
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6), Z_BUF_ERROR);
  out.resize(compressBound(text.size()));
  length = static_cast<uLongf>(out.size());
  ASSERT_EQ(compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6), Z_OK);
  out.resize(length);
  EXPECT_EQ(Inflated(out, text.size()), text);
}

// A stream started outside every scope (or in a scope that is off) stays zlib's own, also inside a scope.
TEST(PdfDeflateTest, StreamStartedOutsideStaysZlibs) {
  const std::string text = PageText();
  for (const bool startedInOffScope : {false, true}) {
    z_stream stream{};
    std::optional<PdfDeflateScope> off;
    if (startedInOffScope) off.emplace(false);
    ASSERT_EQ(deflateInit(&stream, 1), Z_OK);
    off.reset();
    const PdfDeflateScope scope(true);
    std::vector<unsigned char> out(compressBound(text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK) << startedInOffScope;
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END) << startedInOffScope;
    out.resize(stream.total_out);
    EXPECT_EQ(deflateEnd(&stream), Z_OK);
    EXPECT_EQ(Inflated(out, text.size()), text) << startedInOffScope;
  }
}

}  // namespace
}  // namespace platform::win
