// The editor window of a gas-adsorption adsorptive: the adsorptive properties editor on the template
// that the document's product capabilities choose.
#pragma once

#include <cstdint>

#include "gas/editors/AdsorptiveDataEditor.h"

class CGasAdsAdsorptiveData;

class CGasAdsAdsorptiveDataEditor : public CAdsorptiveDataEditor {
 public:
  CGasAdsAdsorptiveDataEditor(uint32_t templateId, CGasAdsAdsorptiveData* subset, platform::win::Hwnd parent);

  CGasAdsAdsorptiveData* GetGasAdsSubset() const { return m_gasAdsSubset; }

 private:
  CGasAdsAdsorptiveData* m_gasAdsSubset;  // outlives the editor
};

// The editor of the subset on its template under the parent window; null (with the template's error
// shown) when the template cannot be made. The window owns the editor.
CGasAdsAdsorptiveDataEditor* CreateGasAdsAdsorptiveEditor(CGasAdsAdsorptiveData& subset, platform::win::Hwnd parent);
