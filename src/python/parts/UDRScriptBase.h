// The job of one user report script on the worker: the module "hvl" built fresh, the script run with the
// parameters its kind of report supplies, and its graphs, tables, summaries and control sets taken into the
// part's result list.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "python/controls/UDRControls.h"
#include "python/parts/UDRMetals.h"
#include "python/parts/UDRState.h"
#include "python/PyManager.h"

class CUDRScriptBase : public CPyScriptBase {
 public:
  using TModuleSource = std::function<std::string()>;

  CUDRScriptBase(TModuleSource moduleSource, std::shared_ptr<CUDRSubReport> results, CStr titlePrefix, CStr scriptText);
  // With the gas-adsorption module.
  CUDRScriptBase(std::shared_ptr<CUDRSubReport> results, CStr titlePrefix, CStr scriptText);

  CStr GetName() const override;
  bool BuildRequest(SPyJobRequest& request) override;
  bool TakeAnswer(const SPyJobAnswer& answer) override;
  void TakeFailure(const CStr& text) override { m_error = text; }
  CStr GetErrorText() const override { return m_error; }

  // The text of the data's kind, the parameter "DataType".
  virtual CStr GetDataType() const = 0;
  // Puts the job's data into the parameters; false runs nothing.
  virtual bool FillParameters(CPyValue& parameters) = 0;
  // The metal dictionaries of chemisorption data, for a job that supplies "Metals".
  virtual bool AddMetalsOfSample(CPyValue& target, const SUDRMetalSample& sample) {
    return ::AddMetalsOfSample(target, sample);
  }
  virtual bool AddMetals(CPyValue& target, const std::vector<SUDRActiveMetal>& metals) {
    return ::AddMetals(target, metals);
  }

  const CUDRControlSet& GetFirstControls() const { return m_firstControls; }
  const CUDRControlSet& GetSecondControls() const { return m_secondControls; }
  const CStr& GetTitlePrefix() const { return m_titlePrefix; }

 private:
  TModuleSource m_moduleSource;
  std::shared_ptr<CUDRSubReport> m_results;
  CStr m_titlePrefix;
  CStr m_scriptText;
  CStr m_error;
  CUDRControlSet m_firstControls;
  CUDRControlSet m_secondControls;
};
