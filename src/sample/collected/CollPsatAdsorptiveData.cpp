/*
 * Switches the answered subset type for the length of one read or write of an *.ADP file, using a
 * flag that the base class's calls see through GetSubsetType.
 */
#include "sample/collected/CollPsatAdsorptiveData.h"

#include "persistence/subsetfile/SubsetFile.h"

namespace {

bool IsAdsorptiveFile(const CSubsetFile* file) {
  static const CFileSpec kAdsorptivePattern(u"*.ADP");
  return file != nullptr && file->GetFileSpec().IsSameExtension(kAdsorptivePattern);
}

}  // namespace

CCollPsatAdsorptiveData::CCollPsatAdsorptiveData(CCoordSubset* owner)
    : CGasAdsAdsorptiveData(owner, kCollPsatSubsetType, CStr::FromUtf8("N2")) {}

bool CCollPsatAdsorptiveData::ReadFromFile(CSubsetFile* file) {
  m_asAdp = IsAdsorptiveFile(file);
  const bool ok = CGasAdsAdsorptiveData::ReadFromFile(file);
  // Cleared on failure too, so the type is 337 again between transfers.
  m_asAdp = false;
  return ok;
}

bool CCollPsatAdsorptiveData::WriteToFile(CSubsetFile* file) {
  m_asAdp = IsAdsorptiveFile(file);
  const bool ok = CGasAdsAdsorptiveData::WriteToFile(file);
  m_asAdp = false;
  return ok;
}
