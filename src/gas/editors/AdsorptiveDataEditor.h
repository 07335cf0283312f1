// The form editor of one adsorptive property record: which fields exist follows the controls of the
// dialog template and the product capabilities of the document; the dosing, correction, vapour and
// exchange-file controls steer each other through the handlers below.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "ui/editors/Editor.h"

class CAdsorptiveDataSubset;
class CFileSelectComboField;
class CHVButtonField;
class CHVCheckField;
class CHVField;
class CHVRadioField;
class CHVStaticField;
class CHVTextEditField;
struct SAdsorptiveData;
struct zEvent;
template <typename T>
class CHVNumericEditField;

class CAdsorptiveDataEditor : public CHVEditor {
 public:
  // The template's controls decide which fields are made; the container (or, without one, the parent
  // window) hosts the editor. extendedDosing adds the fifth dosing button 144.
  CAdsorptiveDataEditor(uint32_t templateId, CAdsorptiveDataSubset* subset, CContainer* container,
                        platform::win::Hwnd parent, bool extendedDosing, const CStr& displayText);
  ~CAdsorptiveDataEditor() override;

  // Refreshes the fields and the controls that follow them; a blend then puts its component choosers on
  // its gases and reloads them.
  void RefreshAll();
  void RefreshFields() override;
  // A notice about the edited subset's own file re-checks the vapour dosing button.
  void OnNotice(const SHVIIdentity& id) override;
  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  // The import and export commands: the user chooses the exchange file; both answer 1 (handled).
  int ImportFpiFile();
  int ExportFpiFile();
  // Imports a signed exchange file into the record (all or nothing); answers the message shown, empty
  // on success.
  CStr ImportFpiFileFrom(const CFileSpec& path);
  // Writes the record as an exchange file; 0, or the errno value of the failure (also shown).
  int ExportFpiFileTo(const CFileSpec& path);
  // Reads the record from another adsorptive file under a snapshot: a file that does not read leaves
  // the record as it was. Answers whether it read.
  bool LoadAdsorptiveFile(const CFileSpec& path);

  bool OnMnemonicChanged(zEvent* event);
  bool UpdateVaporDosingButton(zEvent* event);
  bool OnDosingMethodChanged(zEvent* event);
  bool OnCorrectionChanged(zEvent* event);
  bool OnVaporChanged(zEvent* event);
  bool OnVaporRelationChanged(zEvent* event);
  bool UpdateVaporTemperatureRange(zEvent* event);
  bool OnBlendChanged(zEvent* event);
  bool OnAdsorptiveFileChosen(zEvent* event);
  bool OnImportButton(zEvent* event);
  bool OnExportButton(zEvent* event);
  // Runs the blend composition dialog; OK refreshes the fields and marks the editor modified.
  bool OnBlendCompositionButton(zEvent* event);
  // Opens the saturation-pressure table editor on the record's table, or shows the one already open.
  bool OnPsatTableButton(zEvent* event);
  // Shows the gas's mass spectrum.
  bool OnMassSpectrumButton(zEvent* event);
  // For a blend with its active gas loaded, the edited properties go to that gas and the blend is mixed.
  bool OnPropertyChanged(zEvent* event);
  bool OnActiveGasChosen(zEvent* event);
  bool OnBalanceGasChosen(zEvent* event);
  // Loads the component gas of the blend from the file (an empty path keeps the loaded one) and
  // applies the blend rules; answers whether the chooser is valid.
  bool ChooseActiveGas(const CFileSpec& path);
  bool ChooseBalanceGas(const CFileSpec& path);
  // Whether a component chooser (165 or 167) carries an error mark.
  bool IsChooserInError(int id) const;
  const CStr& GetNoteText() const { return m_noteText; }
  // The editor's message line.
  const CStr& GetMessageText() const { return m_message; }
  void UpdateSourceText();
  void UpdateFpiButtons();

  CAdsorptiveDataSubset* GetSubset() const { return m_subset; }
  const CStr& GetSourceText() const { return m_sourceText; }
  const CStr& GetDisplayName() const { return m_displayName; }
  bool IsVapor() const { return m_vapor; }
  // Whether a control of the template is in use (not hidden by the editor).
  bool IsControlShown(int id) const;

 private:
  // The labels of component choosers in error are drawn in red.
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;
  // Puts the chooser on the entry of the named gas and loads that gas's file; without such an entry
  // the loaded gas stays.
  void OpenAdsorptiveFromCombo(CFileSelectComboField* chooser, const CStr& name,
                               std::unique_ptr<CAdsorptiveDataSubset>& gas);
  bool HasControl(int id) const;
  bool Caps(uint32_t id) const;
  SAdsorptiveData& Record() const;
  // Registers the control ids that a made field uses, so that the others can be hidden.
  void Use(std::initializer_list<int> ids) { m_used.insert(ids); }
  void Hide(std::initializer_list<int> ids);
  void SetShown(int id, bool shown);
  void EnableControl(int id, bool enable);
  void Lock(CHVField* field);
  void MakeFields(bool extendedDosing);
  void MakeDosingFields(bool extendedDosing);
  void MakeVaporRelationFields();
  void MakeBlendFields();
  void LayoutDosingControls();
  void UpdateBlendNote();
  void ShowMessage(const CStr& text);
  bool ChooseGas(bool active, const CFileSpec& path);
  bool IsSampleFileOutsideEditing() const;
  void Revalidate(CHVField* field);

  CAdsorptiveDataSubset* m_subset;
  CStr m_displayName;
  CStr m_noteText;
  CStr m_sourceText;
  CStr m_message;
  bool m_vapor = false;
  uint16_t m_lockMask = 7;
  std::set<int> m_used;

  CFileSelectComboField* m_fileChooser = nullptr;
  CStr m_chosenFile;
  CHVTextEditField* m_mnemonic = nullptr;
  CHVButtonField* m_psatButton = nullptr;
  platform::win::Hwnd m_psatEditorWindow = platform::win::kNoWindow;
  CHVCheckField* m_nonCondensable = nullptr;
  CHVNumericEditField<double>* m_maxPressure = nullptr;
  CHVNumericEditField<double>* m_hardSphere = nullptr;
  CHVNumericEditField<double>* m_crossSection = nullptr;
  CHVNumericEditField<double>* m_molecularWeight = nullptr;
  CHVNumericEditField<double>* m_mfcConstant = nullptr;
  CHVNumericEditField<double>* m_thermalConductivity = nullptr;
  CHVRadioField* m_correction = nullptr;
  CHVCheckField* m_correctFreeSpace = nullptr;
  CHVStaticField* m_sourceStatic = nullptr;
  CHVButtonField* m_importButton = nullptr;
  CHVButtonField* m_exportButton = nullptr;
  CHVNumericEditField<double>* m_nonIdeality = nullptr;
  CHVNumericEditField<double>* m_densityFactor = nullptr;
  CHVRadioField* m_dosing = nullptr;
  struct SDosingFromPsatOrPort;
  std::shared_ptr<SDosingFromPsatOrPort> m_fromPsatOrPort;  // the rules hold it weakly
  CHVCheckField* m_chargeFromInlet = nullptr;
  CHVCheckField* m_purify = nullptr;
  CHVStaticField* m_vaporStatic = nullptr;
  CHVCheckField* m_controlVaporTemperature = nullptr;
  CHVNumericEditField<double>* m_vaporTemperature = nullptr;
  CHVCheckField* m_vaporCheck = nullptr;
  bool m_vaporCheckValue = false;
  CHVRadioField* m_vaporRelation = nullptr;
  CHVStaticField* m_antoineStatic = nullptr;
  CHVNumericEditField<double>* m_antoine[5] = {};
  CHVCheckField* m_blend = nullptr;
  CHVNumericEditField<double>* m_activeConcentration = nullptr;
  CHVButtonField* m_compositionButton = nullptr;
  CFileSelectComboField* m_balanceChooser = nullptr;
  CFileSelectComboField* m_activeChooser = nullptr;
  std::unique_ptr<CAdsorptiveDataSubset> m_activeGas;
  std::unique_ptr<CAdsorptiveDataSubset> m_balanceGas;
  CHVButtonField* m_spectrumButton = nullptr;
};
