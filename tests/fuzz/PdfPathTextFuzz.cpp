// libFuzzer target: arbitrary bytes as a page stream that may hold stand-ins of three path texts; each text
// that is put in place replaces exactly its stand-in, and the stream outside the stand-ins stays as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/picture/PdfPathText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::win::PdfPathTexts texts;
  for (int i = 1; i <= 3; ++i) {
    platform::win::PdfPath path;
    path.MoveTo(i, i);
    path.LineTo(i + 1, i);
    texts.StandIn(path, Qt::WindingFill);  // ids 1 to 3: "-7340033 <i> m\n-7340034 <i> l\n"
  }
  // A copy of exactly the input, so that the sanitizer sees any read past it.
  std::vector<unsigned char> stream(data, data + size);
  texts.Substitute(stream);
  // Every text put in place makes the stream longer by the difference of the two texts.
  size_t grown = 0;
  for (int i = 1; i <= 3; ++i) {
    const std::string standIn = "-7340033 " + std::to_string(i) + " m\n-7340034 " + std::to_string(i) + " l\n";
    const std::string text =
        std::to_string(i) + " " + std::to_string(i) + " m\n" + std::to_string(i + 1) + " " + std::to_string(i) + " l\n";
    grown += text.size();
    grown -= standIn.size();
  }
  const size_t left = texts.Empty() ? 0 : 1;
  if (left == 0 && stream.size() != size + grown) std::abort();
  if (stream.size() > size + 64) std::abort();
  return 0;
}
