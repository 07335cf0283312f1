// libFuzzer target: open arbitrary bytes as a subset file for reading and writing, read every listed
// record, then change the file as a save does: rewrite a record larger, add one, delete one, write the
// attributes and the directory, and open the result again.
#include <cstdint>

#include "SubsetFileFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  NFuzz::AddSubsetFileSeed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = NFuzz::WriteTempFile("write.smp", data, size);
  {
    CSubsetFile file(NFuzz::SpecOf(path), SHVIIdentity(), CSubsetFile::kModeReadWrite);
    if (!file.IsOpened() || file.IsReadOnly()) return 0;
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
    if (last != 0) file.DeleteSubset(last);
    file.SetAttribute(kAttrKind, CStr(u"Sample"));
    file.WriteSubset(file.GetAttributeSubset());
    file.WriteDirectory();
  }
  CSubsetFile again(NFuzz::SpecOf(path), SHVIIdentity(), CSubsetFile::kModeRead);
  if (again.IsOpened())
    for (uint16_t type : again.ListSubsetTypes()) {
      NFuzz::CBytesRecord record(type);
      again.ReadSubsetFromFile(record);
    }
  return 0;
}
