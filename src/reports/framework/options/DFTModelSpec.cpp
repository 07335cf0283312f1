/*
 * Stores and restores a model choice and forwards editor creation to an installed maker. Saving
 * writes the fields here while loading goes through the inherited ReadHeader, so the two must
 * agree on the field order.
 */
#include "reports/framework/options/DFTModelSpec.h"

#include "reports/editors/kinds/dft/DFTEditorMaker.h"
#include "reports/framework/options/OptionDescriptions.h"
#include "reports/framework/options/OptionTexts.h"

CDFTModelSpec::CDFTModelSpec() { RegisterOptionDescriptions(); }

CDFTModelSpec::CDFTModelSpec(const CStr& path) : CDFTModelSpecBase(path) { RegisterOptionDescriptions(); }

CDFTModelSpecEdit* CDFTModelSpec::AddEditor(CHVEditorBase& container, const int (&ids)[4],
                                            CModelSpecChangeNotify* listener, bool showType, bool df3Only) {
  CDFTEditorMaker* maker = CDFTEditorMaker::Get();
  // Without a maker the result is null, so callers have to test it.
  return maker ? maker->MakeModelSpecEditor(*this, container, ids, listener, showType, df3Only) : nullptr;
}

void CDFTModelSpec::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsLoading()) {
    if (archive.IsGood() && !ReadHeader(archive.GetInput(), version)) archive.SetFail();
    return;
  }
  for (int32_t value : {m_kind, m_type, m_geometry}) {
    // The record holds 16 bits where the members have 32, so only values from 0 to 65535 come
    // through the cast unchanged.
    uint16_t word = static_cast<uint16_t>(value);
    archive.Transfer(word);
  }
  archive.Transfer(m_bathTemperature);
  for (CStr* text : {&m_gas, &m_identifier, &m_text3, &m_text4}) archive.Transfer(*text);
}

CStr DFTCategoryName(int32_t value) { return IndexedText({3622, 3627}, value); }
CStr DFTTypeName(int32_t value) { return IndexedText({3620, 3621}, value); }
CStr DFTGeometryName(int32_t value) { return IndexedText({3623, 3624}, value); }
