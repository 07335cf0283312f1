// Qt's PDF engine deflates every page stream and embedded font through zlib's stream functions at zlib's
// default level and has no setting for it; that took a third of the export of pages full of plots. The
// program defines zlib's stream initialiser, deflate and deflateEnd (the dynamic linker binds Qt's and zlib's
// own calls to the executable's definitions before the library's): a stream started inside a PdfDeflateScope
// keeps its input and is deflated whole by libdeflate at level 1 at Z_FINISH (for a page of plots a twelfth of
// zlib's time at its default level and under half of its level 1, the stream a tenth smaller than level 1's);
// every other stream goes to zlib.
#include "platform/picture/PdfDeflate.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>
#include <libdeflate.h>
#include <zlib.h>

#include "platform/picture/PdfPathText.h"

namespace {

// Streams that this thread starts are deflated whole.
thread_local bool g_pdfDeflate = false;
// The path texts those streams take in place of their stand-ins.
thread_local platform::win::PdfPathTexts* g_pathTexts = nullptr;

// A stream deflated whole: its input until Z_FINISH, then the zlib stream it hands out.
struct SWholeStream {
  const void* state = nullptr;  // zlib's own state of the stream (untouched): tells a reused address
  platform::win::PdfPathTexts* texts = nullptr;
  std::vector<unsigned char> input;
  std::vector<unsigned char> output;
  size_t handedOut = 0;
  bool finished = false;
};

// The buffers of the last whole stream this thread ended, for its next one: a page's stream is some hundred
// kilobytes, which a new allocation takes from the system and faults in again.
struct SSpareBuffers {
  std::vector<unsigned char> input;
  std::vector<unsigned char> output;
};
thread_local SSpareBuffers g_spare;

std::mutex g_wholeLock;
std::unordered_map<z_streamp, SWholeStream>& WholeStreams() {
  static auto* streams = new std::unordered_map<z_streamp, SWholeStream>();  // used until the process ends
  return *streams;
}

struct SCompressorFree {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

libdeflate_compressor* Compressor() {
  constexpr int kFastest = 1;
  thread_local const std::unique_ptr<libdeflate_compressor, SCompressorFree> compressor(
      libdeflate_alloc_compressor(kFastest));
  return compressor.get();
}

template <typename Function>
Function ZlibOwn(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int ZlibDeflate(z_streamp stream, int flush) {
  using Function = int (*)(z_streamp, int);
  static const Function own = ZlibOwn<Function>("deflate");
  return own ? own(stream, flush) : Z_STREAM_ERROR;
}

int ZlibDeflateEnd(z_streamp stream) {
  using Function = int (*)(z_streamp);
  static const Function own = ZlibOwn<Function>("deflateEnd");
  return own ? own(stream) : Z_STREAM_ERROR;
}

// As zlib answers: Z_OK while output is left to hand out, Z_STREAM_END once all of it is out.
int DeflateWhole(z_streamp stream, SWholeStream& whole, int flush) {
  if (stream->next_out == nullptr || (stream->avail_in != 0 && stream->next_in == nullptr) ||
      (whole.finished && flush != Z_FINISH) || (flush != Z_NO_FLUSH && flush != Z_FINISH))
    return Z_STREAM_ERROR;
  if (stream->avail_out == 0) return Z_BUF_ERROR;
  if (!whole.finished) {
    whole.input.insert(whole.input.end(), stream->next_in, stream->next_in + stream->avail_in);
    stream->next_in += stream->avail_in;
    stream->total_in += stream->avail_in;
    stream->avail_in = 0;
    if (flush == Z_NO_FLUSH) return Z_OK;
    if (whole.texts != nullptr) whole.texts->Substitute(whole.input);
    libdeflate_compressor* compressor = Compressor();
    if (compressor == nullptr) return Z_MEM_ERROR;
    whole.output.resize(libdeflate_zlib_compress_bound(compressor, whole.input.size()));
    const size_t size = libdeflate_zlib_compress(compressor, whole.input.data(), whole.input.size(),
                                                 whole.output.data(), whole.output.size());
    if (size == 0) return Z_STREAM_ERROR;
    whole.output.resize(size);
    stream->adler = libdeflate_adler32(1, whole.input.data(), whole.input.size());
    whole.input.clear();
    whole.finished = true;
  }
  const size_t count = std::min<size_t>(stream->avail_out, whole.output.size() - whole.handedOut);
  if (count > 0) std::memcpy(stream->next_out, whole.output.data() + whole.handedOut, count);
  whole.handedOut += count;
  stream->next_out += count;
  stream->avail_out -= static_cast<uInt>(count);
  stream->total_out += count;
  return whole.handedOut == whole.output.size() ? Z_STREAM_END : Z_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char* version,
                                                                   int streamSize) {
  // A stream deflated whole never uses zlib's state: the smallest one zlib makes.
  constexpr int kSmallestWindow = 9, kSmallestMemory = 1, kDefaultMemory = 8;
  const bool whole = g_pdfDeflate;
  const int result = deflateInit2_(stream, level, Z_DEFLATED, whole ? kSmallestWindow : MAX_WBITS,
                                   whole ? kSmallestMemory : kDefaultMemory, Z_DEFAULT_STRATEGY, version, streamSize);
  if (result == Z_OK && whole) {
    const std::lock_guard lock(g_wholeLock);
    SWholeStream& entry = WholeStreams()[stream];
    entry = SWholeStream{stream->state, g_pathTexts, std::move(g_spare.input), std::move(g_spare.output), 0, false};
    entry.input.clear();
  }
  return result;
}

extern "C" __attribute__((visibility("default"))) int deflate(z_streamp stream, int flush) {
  SWholeStream* whole = nullptr;
  if (stream != nullptr) {
    const std::lock_guard lock(g_wholeLock);
    auto& streams = WholeStreams();
    if (const auto it = streams.find(stream); it != streams.end()) {
      if (it->second.state == stream->state)
        whole = &it->second;  // stays in place until the stream's own deflateEnd
      else
        streams.erase(it);  // a stream that ended without deflateEnd; this one is another
    }
  }
  return whole ? DeflateWhole(stream, *whole, flush) : ZlibDeflate(stream, flush);
}

extern "C" __attribute__((visibility("default"))) int deflateEnd(z_streamp stream) {
  if (stream != nullptr) {
    const std::lock_guard lock(g_wholeLock);
    auto& streams = WholeStreams();
    if (const auto it = streams.find(stream); it != streams.end()) {
      if (it->second.input.capacity() > g_spare.input.capacity()) g_spare.input = std::move(it->second.input);
      if (it->second.output.capacity() > g_spare.output.capacity()) g_spare.output = std::move(it->second.output);
      streams.erase(it);
    }
  }
  return ZlibDeflateEnd(stream);
}

namespace platform::win {

PdfDeflateScope::PdfDeflateScope(bool pdf, PdfPathTexts* texts) : saved_(g_pdfDeflate), savedTexts_(g_pathTexts) {
  if (pdf) {
    g_pdfDeflate = true;
    g_pathTexts = texts;
  }
}

PdfDeflateScope::~PdfDeflateScope() {
  g_pdfDeflate = saved_;
  g_pathTexts = savedTexts_;
}

}  // namespace platform::win
