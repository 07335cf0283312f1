// libFuzzer target: open arbitrary bytes as a subset file for reading and writing, read every listed
// record, then change the file as a save does: rewrite a record larger, add one, delete one, write the
// attributes and the directory, and open the result again. A write segment on a new stream block stays
// open around the saves; what it wrote must read back whole (abort otherwise).
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <iterator>

#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "SubsetFileFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  NFuzz::AddSubsetFileSeed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = NFuzz::WriteTempFile("write.smp", data, size);
  CHVIHub hub;
  CBaseHVI owner;
  const CFileSpec spec = NFuzz::SpecOf(path);
  std::string streamed;
  uint16_t streamType = 0;
  {
    CSubsetFile file(spec, hub.JoinSubset(&owner, 300, spec, kHVIEditing), CSubsetFile::kModeReadWrite);
    if (!file.IsOpened() || file.IsReadOnly()) return 0;
    auto segment = file.OpenWriteSegment(&owner, 0);
    auto stream = [&](size_t n, char fill) {
      const std::string piece(n, fill);
      if (segment->IsUsable() && segment->Write(piece.data(), uint32_t(n)) == CSeqFileSegment::kStateOpen)
        streamed += piece;
    };
    if (segment->IsUsable()) streamType = segment->GetType();
    stream(size % 3000 + 1, 's');
    uint16_t last = 0;
    for (uint16_t type : file.ListSubsetTypes()) {
      if (type == NSubsetFile::kTypeAttributes || type == NSubsetFile::kTypeDirectory) continue;
      NFuzz::CBytesRecord record(type);
      if (file.ReadSubsetFromFile(record)) {
        record.Data().append(size % 64 + 1, 'x');
        file.WriteSubset(record);
      }
      last = type;
    }
    NFuzz::CBytesRecord added(static_cast<uint16_t>(300 + size % 50), std::string(size % 200, 'a'));
    file.WriteSubset(added);
    stream(size % 700 + 1, 't');
    NFuzz::CBytesRecord large(static_cast<uint16_t>(351 + size % 40), std::string(20000 + size % 5000, 'L'));
    file.WriteSubset(large);
    stream(size % 300 + 1, 'u');
    if (last != 0) file.DeleteSubset(last);
    file.SetAttribute(kAttrKind, CStr(u"Sample"));
    file.WriteSubset(file.GetAttributeSubset());
    file.WriteDirectory();
  }
  CSubsetFile again(spec, hub.JoinSubset(&owner, 300, spec, kHVIReading), CSubsetFile::kModeRead);
  if (again.IsOpened() && streamType != 0 && again.HasSubset(streamType)) {
    CSeqSegmentStreambuff buf(again.OpenReadSegment(&owner, streamType, true));
    std::istream in(&buf);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != streamed) std::abort();
  }
  if (again.IsOpened())
    for (uint16_t type : again.ListSubsetTypes()) {
      NFuzz::CBytesRecord record(type);
      again.ReadSubsetFromFile(record);
    }
  return 0;
}
