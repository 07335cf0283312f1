#pragma once

namespace platform::win {

// While a scope is open on a thread, the zlib streams that thread starts (Qt's PDF engine's page, font and
// image streams) are deflated whole at Z_FINISH by a faster compressor at its fastest level; elsewhere zlib
// is zlib's own. Such a stream takes Z_NO_FLUSH and Z_FINISH only.
class PdfDeflateScope {
 public:
  explicit PdfDeflateScope(bool pdf);
  ~PdfDeflateScope();
  PdfDeflateScope(const PdfDeflateScope&) = delete;
  PdfDeflateScope& operator=(const PdfDeflateScope&) = delete;

 private:
  bool saved_;
};

}  // namespace platform::win
