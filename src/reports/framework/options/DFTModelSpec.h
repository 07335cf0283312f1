// A stored DFT model choice: the model's identity, texts and temperature, never its file.
#pragma once

#include <cstdint>

#include "calc/pores/DFTModel.h"
#include "persistence/containers/DataContainer.h"

class CDFTModelSpecEdit;
class CHVEditorBase;
class CModelSpecChangeNotify;

class CDFTModelSpec : public CDFTModelSpecBase, public CDataContainer {
 public:
  CDFTModelSpec();
  // The header of a model file.
  explicit CDFTModelSpec(const CStr& path);
  CDFTModelSpec(const CDFTModelSpec& other) = default;
  CDFTModelSpec& operator=(const CDFTModelSpec& other) = default;
  CDFTModelSpec& operator=(const CDFTModelSpecBase& other) {
    CDFTModelSpecBase::operator=(other);
    return *this;
  }

  using CDataContainer::Read;
  using CDFTModelSpecBase::Read;

  void SetDefaults() override { CDFTModelSpecBase::SetDefaults(); }
  uint8_t GetVersion() const override { return 2; }
  // Category, type and geometry (16 bits each), the temperature, then the four texts (binary form; fixed
  // narrow fields in version 1). File kind, path and valid flag are not stored.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The model choice group over this record, adopted by the container (ids: type combo, geometry combo,
  // the control shown with the geometry, model combo); none before the editor layer installed its maker.
  CDFTModelSpecEdit* AddEditor(CHVEditorBase& container, const int (&ids)[4], CModelSpecChangeNotify* listener,
                               bool showType, bool df3Only);
};

// Texts of the enumerations; the no-value text for other values.
CStr DFTCategoryName(int32_t value);
CStr DFTTypeName(int32_t value);
CStr DFTGeometryName(int32_t value);
