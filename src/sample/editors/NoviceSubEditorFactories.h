// The short sub-editors that the simple sample editors gather from parts of other subsystems: the
// adsorptive, the analysis conditions, the degas step table and the report options. Each kind has a
// maker that its subsystem installs at start-up; until then the kind makes nothing and the editor
// leaves its control alone.
#pragma once

#include <functional>

class CDataContainer;
class CHVEditorBase;
class CSubEditor;

enum class ENoviceSubEditor : int {
  Adsorptive = 0,
  AnalysisConditions = 1,
  DegasStepTable = 2,
  ReportOptions = 3,
};

// Makes the sub-editor of the part on the control; the host owns what it answers (null: none).
using NoviceSubEditorFactory = std::function<CSubEditor*(CHVEditorBase& host, CDataContainer& part, int controlId)>;

void SetNoviceSubEditorFactory(ENoviceSubEditor kind, NoviceSubEditorFactory factory);
bool HasNoviceSubEditorFactory(ENoviceSubEditor kind);
// Null without a part or without an installed maker.
CSubEditor* MakeNoviceSubEditor(ENoviceSubEditor kind, CHVEditorBase& host, CDataContainer* part, int controlId);

// Installs the maker of the adsorptive's short editor (a subsystem below the samples). The analysis
// conditions, the degas step table's grid and the report options install theirs with their subsystems.
void InstallSampleEditorFactories();
