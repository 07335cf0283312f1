// The new-method wizard: two pages of choices (material and morphology; degas temperature, adsorptive
// and reports) from which it builds a gas-adsorption method with its degas table, analysis conditions
// and target pressures, and report selection, then opens the method in its editor.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "ui/editors/MethodWizardFrame.h"
#include "ui/lists/FileSelectComboField.h"

class CGasAdsMethod;
class CHVCheckListBoxField;
class CHVListBoxField;
class CHVStaticField;
class CMethodView;
template <typename T>
class CHVNumericEditField;
struct zEvent;

// The adsorptive files of the adsorptive folder; while restricted only nitrogen and krypton files.
class CMethodAdsorptiveCombo : public CFileSelectComboField {
 public:
  CMethodAdsorptiveCombo(int controlId, CStr* boundText, const CStr& modelFilter);
  bool AcceptFileContent(const CFileSpec& file) override;
  void SetRestricted(bool restricted) { m_restricted = restricted ? 1 : 0; }
  bool IsRestricted() const { return m_restricted != 0; }

 private:
  uint8_t m_restricted = 0;
};

class CGasMethodWizard : public CMethodWizardFrame {
 public:
  enum EMorphology : uint16_t { kMorphologyFirst = 0, kMorphologySecond = 1, kMorphologyThird = 2 };
  static constexpr uint32_t kFirstPageId = 5581;
  static constexpr uint32_t kSecondPageId = 5582;
  static constexpr int kMorphologyFirstId = 16700;
  static constexpr int kMorphologyLastId = 16702;
  static constexpr int kMaterialListId = 16800;
  static constexpr int kTemperatureId = 16810;
  static constexpr int kMaterialTextId = 16813;
  static constexpr int kAdsorptiveComboId = 16820;
  static constexpr int kReportListId = 16830;
  static constexpr uint16_t kDocumentType = 300;

  CGasMethodWizard();
  ~CGasMethodWizard() override;

  bool BuildContents() override;
  // At least one offered report choice checked, else message 8294.
  bool CheckMethod() override;
  // Makes the method, fills it and opens it in its editor.
  bool FinishMethod() override;

  bool OnMaterialChanged(zEvent* event);
  bool OnAdsorptiveChanged(zEvent* event);
  void RebuildReportList();

  // The first "*.ADP" file of the adsorptive folder whose attribute 6 is "N2", with its description;
  // message 8295 (or 8296 without the folder) when there is none.
  static bool FindDefaultAdsorptiveFile(CFileSpec& file, CStr& description);
  // The combo's file, else the default file; empty with message 8297 (8298) when it does not exist.
  CFileSpec GetSelectedAdsorptiveFile() const;
  // 0 nitrogen, 1 krypton, 2 any other gas or none.
  int GetAdsorptiveGasKind() const;
  int GetMaterial() const;
  // The offered report choices that are checked.
  uint8_t GetCheckedChoices() const;

  // The steps of the finish, on a made method, for the material and the checked report choices. The
  // conditions take the chosen adsorptive for the analysis and the nitrogen file for the other gases.
  static bool WriteDegasTable(CGasAdsMethod& method, int material, double degasTemperature);
  static bool WriteAnalysisConditions(CGasAdsMethod& method, const CFileSpec& adsorptive, const CFileSpec& nitrogen,
                                      int material, uint8_t checked, uint16_t morphology);
  static bool WriteReports(CGasAdsMethod& method, int material, bool krypton, uint8_t checked);

  CHVListBoxField* GetMaterialList() const { return m_materialList; }
  CHVCheckListBoxField* GetReportList() const { return m_reportList; }
  CMethodAdsorptiveCombo* GetAdsorptiveCombo() const { return m_adsorptiveCombo; }
  const DSoakTemp& GetDegasTemperature() const { return m_degasTemperature; }
  uint16_t GetMorphology() const { return m_morphology; }
  void SetMorphology(uint16_t morphology) { m_morphology = morphology; }

 protected:
  // Opens the made method in its editor, marked untitled; false when no editor opened (the method
  // is then discarded).
  virtual bool OpenMethodEditor(std::unique_ptr<CGasAdsMethod>& method);

 private:
  CFileSpec ChosenAdsorptiveFile() const;

  uint16_t m_documentType = kDocumentType;
  CHVListBoxField* m_materialList = nullptr;
  CHVNumericEditField<double>* m_temperatureField = nullptr;
  CHVStaticField* m_materialText = nullptr;
  CMethodAdsorptiveCombo* m_adsorptiveCombo = nullptr;
  CHVCheckListBoxField* m_reportList = nullptr;
  uint16_t m_morphology = kMorphologyFirst;
  DSoakTemp m_degasTemperature;
  CStr m_adsorptiveText;
  CFileSpec m_defaultAdsorptive;
  uint8_t m_reportBits = 0x3F;
};
