/*
 * Limits the recorded tables of a test and makes user report items through the installed maker,
 * answering null for other kinds or without a maker.
 */
#include "scripts/reports/ScrRpt.h"

#include <utility>

#include "scripts/reports/UDRItemSeam.h"

bool CScrCollectedData::AddTable(STable table) {
  if (m_tables.size() >= kMaxTables) return false;
  m_tables.push_back(std::move(table));
  return true;
}

std::unique_ptr<CScrRpt> MakeServiceTestReportItem(int kind, int variant) {
  if (kind != CScrRpt::kUserReport) return nullptr;
  CScrRptUDRMaker* maker = CScrRptUDRMaker::Get();
  return maker ? maker->MakeUDRItem(variant) : nullptr;
}
