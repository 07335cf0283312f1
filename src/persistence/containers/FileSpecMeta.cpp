// The metadata description of CFileSpec: one member, the full path, labelled with text 3613.
#include "foundation/files/FileSpec.h"
#include "persistence/containers/Meta.h"

namespace {

constexpr uint32_t kFullPathLabelId = 3613;

}  // namespace

namespace NMeta {

// Borrows the text description for a file spec: position locates the CFileSpec itself, and the
// address is swapped for that of its full path.
SMemberEntry DescribeFileSpecMember(size_t position, TextFunction label, std::function<CStr(const CStr&)> formatter) {
  SMemberEntry entry = DescribeTextMember(position, std::move(label), std::move(formatter));
  DescribeFunction text = std::move(entry.describe);
  entry.describe = [text](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return AddEmptyMember(desc, node);
    // Copying desc keeps the caller's label; only the address changes.
    SMemberDesc path = desc;
    path.address = &static_cast<const CFileSpec*>(desc.address)->GetFullPath();
    return text(path, node);
  };
  return entry;
}

bool RegisterFoundationTypes(CTypeRegistry& registry) {
  SMemberEntry fullPath;
  fullPath.describe = &CFileSpec::DescribeValue;
  fullPath.name = MakeTextFunctionFromId(kFullPathLabelId);
  return registry.Register(typeid(CFileSpec), MakeTypeEntry(EmptyTextFunction(), {fullPath}));
}

}  // namespace NMeta

NMeta::STypeValue& CFileSpec::DescribeValue(const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) {
  // Built once, on the first call. Its label can stay empty because the text kind labels the node
  // from desc, which the registered entry fills with text 3613.
  static const NMeta::SMemberEntry kFullPath = NMeta::DescribeFileSpecMember(0, {});
  return kFullPath.describe(desc, node);
}
