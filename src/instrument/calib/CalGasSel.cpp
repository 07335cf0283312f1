/*
 * Keeps three gas names as a record in the unit's configuration file and hands them to the
 * manual-control source and the configuration. They are loaded and applied at construction; the
 * information dialog then edits them in place, and its closing saves and applies them again.
 */
#include "instrument/calib/CalGasSel.h"

#include <istream>
#include <ostream>

#include "instrument/model/InstConfigK614.h"
#include "instrument/model/ManualSrc.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/EditField.h"

CCalGasSel::CCalGasSel(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual)
    : CCoordSubset(config ? config->GetConfigurationFile() : CFileSpec(), kHVIEditing, false),
      CInstConfigData(*config),
      m_manual(manual),
      m_config(std::move(config)) {
  InitFromFile();
  // A file without this record gets one at once. If that write fails, the object counts as not
  // loaded, and ApplyEditedGasNames will not save later.
  if (IsLoaded()) {
    CSubsetFile* own = GetSubsetFile();
    if (own && !own->HasSubset(kSubsetType) && !SaveAsFile(CFileSpec())) SetLoaded(false);
  }
  ApplyGasNames();
  Register();
}

CCalGasSel::~CCalGasSel() {
  if (m_config) m_config->RemoveDataListener(this);
}

void CCalGasSel::ClearGasNames() {
  for (CStr& name : m_names) name.Empty();
}

bool CCalGasSel::ReadGasNames(std::istream& in) {
  // Version 1 records hold fixed fields of six narrow characters; writing always uses the newer
  // form.
  for (CStr& name : m_names) {
    if (GetStoredVersion() == 1)
      name.ReadNarrowChars(in, kNameLength);
    else
      name.ReadBinary(in);
  }
  // End of file is accepted, since the last name may end the data.
  return in.good() || in.eof();
}

bool CCalGasSel::WriteGasNames(std::ostream& out) const {
  for (const CStr& name : m_names) name.WriteBinary(out);
  return out.good();
}

void CCalGasSel::AddGasNameFields(CMessageFormDlg& dialog) {
  dialog.AddDataContainer(*this);
  const bool busy = m_config && m_config->GetBusyWord() != 0;
  for (size_t i = 0; i < m_names.size(); ++i) {
    // The control order is 111, 110, 112, so the first name is not in the lowest-numbered control.
    CHVTextEditField* field = dialog.AddTextEditField(&m_names[i], kNameLength, kFieldOptions, kNameControls[i]);
    if (field && busy) field->Disable();
  }
}

void CCalGasSel::ApplyEditedGasNames() {
  if (IsLoaded()) SaveAsFile(CFileSpec());
  ApplyGasNames();
}

void CCalGasSel::ApplyGasNames() {
  if (m_manual) {
    m_manual->SetGasName1(m_names[0]);
    m_manual->SetGasName2(m_names[1]);
    m_manual->SetGasName3(m_names[2]);
  }
  if (m_config) m_config->SetGasNames(m_names[0], m_names[1], m_names[2]);
}
