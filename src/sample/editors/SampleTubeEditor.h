// The form of a sample tube in its own window (a "*.STB" file or a sample's tube part) on the template
// of the tube's layout, and the field group of the tube record that the form holds.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "persistence/files/HVIHub.h"
#include "ui/editors/Editor.h"

class CFileSelectComboField;
class CFileSpec;
class CSampleTube;
class CSampleTubeData;
struct zEvent;

// The fields of one tube record; the field set follows the template (the tube's layout).
class CSampleTubeDataEditor : public CSubEditor {
 public:
  static constexpr uint32_t kVolumesTemplateId = 5240;
  static constexpr uint32_t kCalibratedTemplateId = 5320;
  static constexpr uint32_t kSealedTemplateId = 5322;
  static constexpr uint32_t kOpenTemplateId = 5323;
  static constexpr int kImportButtonId = 116;
  static constexpr int kThirdSealId = 115;
  static constexpr int kNonIdealityId = 112;

  CSampleTubeDataEditor(CSampleTubeData& record, CHVEditorBase* parent, uint32_t templateId);

  bool OnImportFreeSpace(zEvent* event);
  // The warm and cold free space and the non-ideality of the sample file's collected data.
  bool ImportFreeSpaceFrom(const CFileSpec& sampleFile);
  // The file selector of the import button (sample files); false when nothing was chosen.
  using SampleFileChooser = bool (*)(CFileSpec& file);
  static void SetSampleFileChooser(SampleFileChooser chooser);

 private:
  bool HasCapability(uint32_t id) const;

  CSampleTubeData& m_record;
};

class CSampleTubeEditor : public CHVEditor {
 public:
  static constexpr int kOwnTubeComboId = 101;
  static constexpr int kTubeFileComboId = 10001;

  CSampleTubeEditor(uint32_t templateId, CSampleTube* tube, CContainer* container,
                    platform::win::Hwnd parent = platform::win::kNoWindow);
  ~CSampleTubeEditor() override;

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;
  bool OnTubeFileChosen(zEvent* event);
  // Reads the tube record from the file, keeping the tube file's model and family.
  bool LoadTubeFile(const CFileSpec& file);

  CSampleTubeDataEditor* GetDataEditor() const { return m_dataEditor; }

 private:
  CSampleTube* m_tube;
  CSampleTubeDataEditor* m_dataEditor = nullptr;
  CFileSelectComboField* m_fileCombo = nullptr;
  CStr m_description;
  SHVIIdentity m_tubeIdentity;
};
