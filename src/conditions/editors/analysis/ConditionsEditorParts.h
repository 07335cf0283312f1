// What the two analysis-conditions editors share: opening the editors of the record's parts in child
// containers of their own container (one window per template), the description chooser's load of
// another conditions file, the adsorptive-properties editor, the Po-and-temperature button caption and
// the options forced while an analysis holds the file.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"

class CFileSelectComboField;
class CGasAdsAnalysisCond;
class CHVEditor;
class CHVEditorBase;
class CHVFieldContainerBase;
class CLocalAdsorptiveCombo;

class CConditionsEditorParts {
 public:
  using Maker = std::function<CHVEditor*(platform::win::Hwnd parent)>;

  CConditionsEditorParts(CHVEditor& editor, CGasAdsAnalysisCond& conditions);

  // Shows the open child of the template; else opens a child container under the editor, measures
  // the template and, when it exists, makes the part editor in the child's window and activates the
  // child. Answers the editor made; none when an open one was shown (shown set) or none was made.
  CHVEditor* Open(uint32_t templateId, const Maker& make, bool* shown = nullptr);
  // The page of the open child of a template, or none.
  CHVEditorBase* FindOpenEditor(uint32_t templateId) const;
  // Destroys the open child of the template; answers whether there was one.
  bool Close(uint32_t templateId);
  // Posts a close message to the window of an open part editor.
  static void PostClose(CHVEditor* editor);

  // The preparation, free-space, equilibration and backfill editors on the templates the product
  // chooses (the backfill template's capability is the editor's own).
  CHVEditor* OpenPreparation();
  CHVEditor* OpenFreeSpace();
  CHVEditor* OpenEquilibration(bool* shown);
  CHVEditor* OpenBackfill(uint32_t capability);
  uint32_t PreparationTemplate() const;
  uint32_t FreeSpaceTemplate() const;
  uint32_t EquilibrationTemplate() const;

  // The description combo's chosen conditions file is loaded into the record: true when it was read
  // (the caller refreshes); a failed read shows the record's file error.
  static bool LoadChosenFile(CGasAdsAnalysisCond& conditions, CFileSelectComboField& combo);
  // The analysis adsorptive's editor in a child container; its field is disabled while it is open.
  void OpenAdsorptiveProperties(CLocalAdsorptiveCombo* field, bool& fieldWasEnabled);
  // The Po button's caption (string 6803 with the gas Po unit), when the template has the button.
  void UpdatePoButtonCaption();
  // An analysis holds the file: the free space is taken as type 2, Po and temperature as entered.
  void ForceAnalysisOptions();

  bool HasCapability(uint32_t id) const;
  CHVEditor* GetAdsorptiveEditor() const { return m_adsorptiveEditor; }
  CGasAdsAnalysisCond& GetConditions() const { return m_conditions; }

 private:
  CHVEditor& m_editor;
  CGasAdsAnalysisCond& m_conditions;
  CHVEditor* m_adsorptiveEditor = nullptr;
  platform::win::Hwnd m_adsorptiveFrame = platform::win::kNoWindow;
};

// The description chooser of both editors: analysis-conditions files, bound to the description.
CFileSelectComboField* AddConditionsFileCombo(CHVFieldContainerBase& editor, int controlId,
                                              CGasAdsAnalysisCond& conditions);
