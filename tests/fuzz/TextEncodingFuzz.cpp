// libFuzzer target: arbitrary bytes as a user's text file: encoding detection, line-end normalising and
// decoding in every mode, text search and the number-pair reader of the plain-text tables.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/TextEncoding.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::AddSeed("pairs.txt", "Pressure, Quantity\r\n0.05 1.25\r\n0.1,2.5e0\n\t0.2\t3\n");
  // The length is given because the text holds zero bytes: 2 for the mark and 10 for five two-byte
  // characters. The literal is split so that the digits 1 and 2 are not taken into the escapes
  // before them.
  NFuzz::AddSeed("utf16.txt", std::string("\xFF\xFE"
                                          "1\0 \0"
                                          "2\0\r\0\n\0",
                                          12));
  // Split after the mark because c, a and f are hex digits and would otherwise extend the \xBF
  // escape.
  NFuzz::AddSeed("utf8bom.txt",
                 "\xEF\xBB\xBF"
                 "caf\xC3\xA9 1 2\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  NDataImport::CTextEncoding encoding(in);
  // The four fixed kinds run whatever the bytes look like, then the detected kind runs as well.
  for (int kind : {0, 1, 2, 3, encoding.GetKind()}) {
    std::istringstream source(bytes);
    std::string normalised = ReadEncodedText(source, kind);
    CStr text;
    DecodeTextBytes(text, normalised, kind);
    // The raw bytes are decoded too, so the decoder also meets line ends that were not normalised.
    DecodeTextBytes(text, bytes, kind);
  }
  std::istringstream search(bytes);
  // Each result is the next starting point, so the search has to return a position beyond the one
  // it was given, or a negative one, for this loop to end. Empty input skips it.
  for (std::streamoff at = 0; at >= 0 && at < static_cast<std::streamoff>(size);)
    at = FindTextInStream(search, "pressure", at);

  // Cut at the first zero byte, where the C string readers would stop anyway; without one the
  // whole input is used.
  const std::string line = bytes.substr(0, bytes.find('\0'));
  double x = 0, y = 0;
  ParseNumber(line.c_str(), x);
  ParseNumberPair(line.c_str(), x, y);
  std::vector<double> xs, ys;
  std::istringstream table(bytes);
  // Half the size as offset, 10 for 21 bytes, can fall in the middle of a line or number. The
  // second read reuses the vectors as this one left them.
  ReadNumberPairs(table, xs, ys, 1000, static_cast<std::streamoff>(size / 2));
  std::istringstream whole(bytes);
  ReadNumberPairs(whole, xs, ys, 1000);
  return 0;
}
