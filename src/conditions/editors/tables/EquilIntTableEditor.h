// The grid of the equilibration interval table: up to ten (pressure limit, interval) rows whose
// pressures rise strictly to one maximum and then fall strictly. In absolute-pressure mode the
// stored numbers are absolute pressures / 1000 and the grid shows and takes absolute pressures.
#pragma once

#include "ui/lists/GridField.h"

class CGasAdsAnalysisEquil;

class CEquilIntTableEditor : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 11700;

  CEquilIntTableEditor(CHVEditorBase* owner, CGasAdsAnalysisEquil& record, bool absolute);

  void SetAbsolutePressure(bool absolute);

  void FillGrid() override;
  // Refuses a value that does not parse, an interval out of range and a pressure that breaks the
  // rise-then-fall order; a refused value leaves the record as it was.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;

 private:
  void Refill();

  CGasAdsAnalysisEquil& m_record;
  bool m_absolute;
};
