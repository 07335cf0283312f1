// The seam through which the DFT option records make their editors: the editor layer implements it with
// the model and regularization choice groups and installs it at start-up.
#pragma once

#include "foundation/runtime/ServiceSlot.h"

class CDFTModelSpec;
class CDFTModelSpecEdit;
class CDFTRegularization;
class CDFTRegularizationEdit;
class CHVEditorBase;
class CModelSpecChangeNotify;

class CDFTEditorMaker : public TServiceSlot<CDFTEditorMaker> {
 public:
  CDFTEditorMaker(const CDFTEditorMaker&) = delete;
  CDFTEditorMaker& operator=(const CDFTEditorMaker&) = delete;
  virtual ~CDFTEditorMaker() = default;

  // Each answers the new group, already adopted by the container.
  virtual CDFTModelSpecEdit* MakeModelSpecEditor(CDFTModelSpec& spec, CHVEditorBase& container, const int (&ids)[4],
                                                 CModelSpecChangeNotify* listener, bool showType, bool df3Only) = 0;
  virtual CDFTRegularizationEdit* MakeRegularizationEditor(CDFTRegularization& record, CHVEditorBase& container,
                                                           CModelSpecChangeNotify* listener, bool showFlag) = 0;

 protected:
  CDFTEditorMaker() = default;
};
