// The options page of the f-plot report type on template 5277: the reference sample file (chooser 101,
// path shown in static 100), report pressures (11020), the tabular and plot checks with the plot record.
#pragma once

#include <cstdint>
#include <vector>

#include "gas/models/HVPoint.h"
#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/fplot/FPlotReportType.h"

class CFileSpec;

struct SFPlotFaceKind {
  using Type = CFPlotReportType;
  static constexpr uint32_t kTemplateId = CFPlotReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static constexpr int kChooseReference = 101;
  static constexpr int kReferencePath = 100;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type);
  // The points (relative pressure, quantity adsorbed) of the sample file's isotherm, in its order; false,
  // the points kept and the failure shown with the path when the file cannot be read as a sample.
  static bool LoadReferencePoints(const CFileSpec& path, std::vector<CHVPoint>& points);
  // Loads the file's points; once loaded the file becomes the reference, its path is shown and the face
  // is marked modified. Whether it was loaded.
  static bool TakeReferenceFile(CHVEditorBase& face, Type& type, const CFileSpec& path);
};

using CFPlotEditor = TOptionsEditor<SFPlotFaceKind>;
