#pragma once

namespace platform::win {

// While a scope is open on a thread, the zlib streams that thread starts (Qt's PDF engine's page, font and
// image streams) are deflated whole at Z_FINISH by a faster compressor at its fastest level; elsewhere zlib
// is zlib's own. Such a stream takes Z_NO_FLUSH and Z_FINISH only. With a document's path texts, a stream
// started in the scope takes them in place of their stand-ins (PdfPathText.h) before it is deflated.
class PdfPathTexts;
class PdfDeflateScope {
 public:
  explicit PdfDeflateScope(bool pdf, PdfPathTexts* texts = nullptr);
  ~PdfDeflateScope();
  PdfDeflateScope(const PdfDeflateScope&) = delete;
  PdfDeflateScope& operator=(const PdfDeflateScope&) = delete;

 private:
  bool saved_;
  PdfPathTexts* savedTexts_;
};

}  // namespace platform::win
