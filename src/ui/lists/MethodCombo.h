// CMethodCombo: the file-select combo of method files, with a first entry for the default method.
#pragma once

#include <cstdint>

#include "ui/lists/FileSelectComboField.h"

class CMethodCombo : public CFileSelectComboField {
 public:
  CMethodCombo(int controlId, CStr* boundText, uint16_t documentType, const CStr& modelFilter);

  // The default method (the file in which the document type's default object lives), then the folder.
  void CollectEntries(std::vector<SComboEntry>& entries) override;

 private:
  uint16_t m_documentType;
};
