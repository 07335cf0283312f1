#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DoubleArray.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(DataArchive, DirectionAndBoolForm) {
  std::ostringstream out;
  CDataArchive store(out);
  EXPECT_FALSE(store.IsLoading());
  EXPECT_THROW(store.GetInput(), std::logic_error);
  bool t = true;
  bool f = false;
  store.TransferBool(t);
  store.TransferBool(f);
  EXPECT_EQ(out.str(), Bytes({1, 0, 0, 0}));

  std::istringstream in(Bytes({0, 2}));
  CDataArchive load(in);
  EXPECT_TRUE(load.IsLoadingAndGood());
  EXPECT_THROW(load.GetOutput(), std::logic_error);
  bool v = false;
  load.TransferBool(v);
  EXPECT_TRUE(v);  // any non-zero value
  load.TransferBool(v);
  EXPECT_FALSE(load.IsGood());
  EXPECT_TRUE(v);  // a short read changes nothing
}

// A stream that cannot seek, so the archive cannot tell how much remains.
class CPipeBuf : public std::streambuf {
 public:
  explicit CPipeBuf(std::string data) : m_data(std::move(data)) {
    setg(m_data.data(), m_data.data(), m_data.data() + m_data.size());
  }

 private:
  std::string m_data;
};

TEST(DataArchive, CountsBeyondWhatRemainsFailWithoutReading) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Counts of 0x7FFFFFFF bits or doubles, and of 10,000,001 doubles, with one element present.
  const Case cases[] = {
      {"bits", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 0})},
      {"doubles", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"doubles above cap", Bytes({0x81, 0x96, 0x98, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"seekable", "pipe", "memory"}) {
      SCOPED_TRACE(std::string(c.what) + " " + kind);
      const bool seekable = kind[0] != 'p';
      CPipeBuf pipe(c.bytes);
      CMemoryBytes memory(c.bytes.data(), c.bytes.size());
      std::istringstream file(c.bytes);
      std::istream pipeStream(&pipe);
      std::istream memoryStream(&memory);
      std::istream& in = kind[0] == 's' ? static_cast<std::istream&>(file) : kind[0] == 'p' ? pipeStream : memoryStream;
      CDataArchive ar(in);
      std::vector<bool> bits{true};
      CDoubleArray values{4.0};
      if (c.what[0] == 'b')
        ar.TransferBits(bits);
      else
        ar.Transfer(values);
      EXPECT_TRUE(in.fail());
      // A seekable stream is refused right after the count, before any element is read.
      if (seekable) {
        EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in), 4);
      }
      EXPECT_EQ(bits, std::vector<bool>{true});
      EXPECT_EQ(values, CDoubleArray{4.0});
    }
  }
}

// What one record of mixed values reads to, and where the stream stands after it.
struct SMixedRead {
  uint8_t byte = 0;
  int32_t number = 0;
  double value = 0.0;
  bool flag = false;
  uint16_t word = 0;
  CDoubleArray values;
  std::ios::iostate state = std::ios::goodbit;
  std::streamoff position = 0;
  bool operator==(const SMixedRead&) const = default;
};

SMixedRead ReadMixed(std::istream& in) {
  CDataArchive ar(in);
  SMixedRead read;
  ar.Transfer(read.byte);
  ar.Transfer(read.number);
  ar.Transfer(read.value);
  ar.TransferBool(read.flag);
  ar.Transfer(read.word);
  ar.Transfer(read.values);
  read.state = in.rdstate();
  in.clear();
  read.position = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
  return read;
}

// Bytes in memory read as a string stream reads them: the same values, and at every cut of the record the same
// values set, the same failed state and the same position.
TEST(DataArchive, BytesInMemoryReadAsAStreamReadsThem) {
  std::ostringstream out;
  {
    CDataArchive store(out);
    uint8_t byte = 7;
    int32_t number = -123456;
    double value = 2.5e-3;
    bool flag = true;
    uint16_t word = 0xBEEF;
    CDoubleArray values{1.0, -2.0, 3.5};
    store.Transfer(byte);
    store.Transfer(number);
    store.Transfer(value);
    store.TransferBool(flag);
    store.Transfer(word);
    store.Transfer(values);
  }
  const std::string whole = out.str();
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
    const std::string bytes = whole.substr(0, cut);
    std::istringstream stream(bytes);
    CMemoryBytes memory(bytes.data(), bytes.size());
    std::istream inMemory(&memory);
    const SMixedRead expected = ReadMixed(stream);
    EXPECT_EQ(ReadMixed(inMemory), expected);
    if (cut == whole.size()) {
      EXPECT_EQ(expected.state, std::ios::goodbit);
      EXPECT_EQ(expected.values, (CDoubleArray{1.0, -2.0, 3.5}));
    }
  }
}

// Arrays longer than one read block, through a stream that cannot tell its length: every value in its place,
// and a cut anywhere fails the read and leaves the array as it was.
TEST(DataArchive, LongArraysReadAcrossBlocks) {
  for (uint32_t count : {4095u, 4096u, 4097u, 9000u}) {
    CDoubleArray values;
    for (uint32_t i = 0; i < count; ++i) values.Values().push_back(0.5 * i - 7.25);
    std::ostringstream out;
    CDataArchive store(out);
    store.Transfer(values);
    const std::string bytes = out.str();
    for (size_t cut : {size_t{0}, size_t{8}, size_t{4 + 8 * 4096}}) {
      SCOPED_TRACE(std::to_string(count) + " values, " + std::to_string(cut) + " bytes cut");
      CPipeBuf pipe(bytes.substr(0, bytes.size() - std::min(cut, bytes.size())));
      std::istream in(&pipe);
      CDataArchive load(in);
      CDoubleArray back{1.0};
      load.Transfer(back);
      EXPECT_EQ(!in.fail(), cut == 0);
      EXPECT_EQ(back, cut == 0 ? values : CDoubleArray{1.0});
    }
  }
}

}  // namespace
