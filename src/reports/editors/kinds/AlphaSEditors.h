// The option faces of the alpha-s report type on template 5276: the reference (its table in a grid, name,
// surface area, import and export of "*.ALS" files), the alpha-s range, the tabular and plot checks with the plot
// record and the report pressures button (11020).
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"

class CAlphaSTable;
class CFileSpec;

struct SAlphaSFaceKind {
  using Type = CAlphaSReportType;
  static constexpr uint32_t kTemplateId = CAlphaSReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static constexpr int kImport = 103;
  static constexpr int kExport = 104;
  static constexpr int kReferenceName = 105;
  static constexpr int kReferenceArea = 107;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type);
  // Reads the file into a copy: only once a point was read do the points, the area and the reference name
  // (the path shortened to 54 characters; the full path becomes the face's title) change, the grid shows
  // them and the face is marked modified. Whether they changed.
  static bool ImportReference(CHVEditorBase& face, Type& type, const CFileSpec& path);
  // Writes the reference; a failure is shown with the path. Whether it was written.
  static bool ExportReference(Type& type, const CFileSpec& path);
};

// The reference grid of a face; none on a template without control 100.
CAlphaSTable* FindAlphaSTable(const CHVEditorBase& face);

using CAlphaSDlg = TOptionsDlg<SAlphaSFaceKind>;
using CAlphaSEditor = TOptionsEditor<SAlphaSFaceKind>;
