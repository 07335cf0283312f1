// The short editors of a sample's tube and degas conditions inside the simple sample editors: one
// combo of the part's files; a choice reads that file's record into the part, which keeps its own
// file's model and family attributes.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/Str.h"
#include "ui/editors/EditorBase.h"

class CCoordSubset;
class CDegasCond;
class CFileSelectComboField;
class CFileSpec;
class CSampleTube;
struct zEvent;

class CNoviceFileSubEditor : public CSubEditor {
 public:
  // The combo lists the files of the kind with the pattern, showing the part's description; files of
  // another family than the part's own file are left out.
  CNoviceFileSubEditor(CHVEditorBase* host, CCoordSubset* part, int controlId, int32_t fileKind, const CStr& pattern);
  // The part is looked up at each choice (the part of whatever document its owner holds by then).
  CNoviceFileSubEditor(CHVEditorBase* host, std::function<CCoordSubset*()> lookup, int controlId, int32_t fileKind,
                       const CStr& pattern);

  // Reads the part from the file: on success the host refreshes and is marked modified; otherwise
  // the part's file error is shown with the chosen path.
  bool LoadFile(const CFileSpec& path);
  bool OnFileChosen(zEvent* event);

  CFileSelectComboField* GetCombo() const { return m_combo; }
  void SetFileText(const CStr& text);
  void EnableSelector(bool on);

 private:
  void MakeCombo(int controlId, int32_t fileKind, const CStr& pattern);

  CCoordSubset* m_part;
  std::function<CCoordSubset*()> m_lookup;
  CStr m_description;
  CFileSelectComboField* m_combo = nullptr;
};

class CNoviceSampleTubeEditor : public CNoviceFileSubEditor {
 public:
  static constexpr int32_t kTubeFileKind = 8;
  CNoviceSampleTubeEditor(CHVEditorBase* host, int controlId, CSampleTube* tube);
  // The tube of whatever sample the lookup answers at each choice (a port's sample in a selection).
  CNoviceSampleTubeEditor(CHVEditorBase* host, int controlId, std::function<CSampleTube*()> lookup);
  void SetTubeFileText(const CStr& text) { SetFileText(text); }
  void EnableTubeSelector(bool on) { EnableSelector(on); }
};

class CNoviceDegasCondEditor : public CNoviceFileSubEditor {
 public:
  static constexpr int32_t kDegasFileKind = 2;
  static constexpr uint16_t kComboLockMask = 35;
  static constexpr uint16_t kCaptionLockMask = 3;
  // A non-zero caption id adds a static field for the caption.
  CNoviceDegasCondEditor(CDegasCond* record, CHVEditorBase* host, int comboId, int captionId);
};

// The makers that add the short editors to a host (which owns them).
CNoviceSampleTubeEditor* AddNoviceSampleTubeEditor(CHVEditorBase* host, int controlId, CSampleTube* tube);
CNoviceDegasCondEditor* AddNoviceDegasCondEditor(CHVEditorBase* host, CDegasCond* record, int comboId, int captionId);
