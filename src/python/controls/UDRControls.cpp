/*
 * Maps a description's type text to a control kind and finds a control by its identifier across
 * the lists of a set.
 */
#include "python/controls/UDRControls.h"

#include <array>

EUDRControlKind UDRControlKindOf(const std::string& type) {
  static const std::array<std::pair<const char*, EUDRControlKind>, 10> kKinds = {{
      {"text", kUDRText},
      {"sample", kUDRSample},
      {"file select", kUDRFileSelect},
      {"xbar", kUDRGraphBars},
      {"numeric", kUDRNumeric},
      {"static", kUDRStatic},
      {"subdialog", kUDRSubDialog},
      {"checkbox", kUDRCheckBox},
      {"listbox", kUDRListBox},
      {"dft model", kUDRDFTModel},
  }};
  // Case and spaces matter: "Text" or "text " ends in kUDRNoControl.
  for (const auto& [text, kind] : kKinds)
    if (type == text) return kind;
  return kUDRNoControl;
}

namespace {

template <typename TControl>
CUDRControl* Find(std::vector<TControl>& controls, const CStr& identifier) {
  // The result points into the vector and is valid only until that vector grows or is destroyed.
  for (TControl& control : controls)
    if (control.identifier == identifier) return &control;
  return nullptr;
}

}  // namespace

CUDRControl* CUDRControlSet::FindControl(const CStr& identifier) {
  // All the lists are searched before the loop looks at the results, and the first hit in this
  // order is returned.
  for (CUDRControl* found : {Find(graphBars, identifier), Find(statics, identifier), Find(fileSelects, identifier),
                             Find(samples, identifier), Find(numerics, identifier), Find(subDialogs, identifier),
                             Find(checkBoxes, identifier), Find(listBoxes, identifier), Find(texts, identifier),
                             Find(dftModels, identifier)})
    if (found) return found;
  return nullptr;
}
