// The thickness-curve export of a sample: the user chooses the surface area (BET, Langmuir or typed)
// by which the quantity adsorbed becomes a layer thickness; OK writes the "*.THK" table of relative
// pressure and thickness.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/dialogs/MessageFormDlg.h"

class CCoordSubset;
class CGasAdsSample;
class CReportType;
class GAD;
class GADList;
class CHVRadioField;
struct zEvent;

inline constexpr uint32_t kSurfaceAreaSelectorTemplateId = 5278;
// "%1%" the sample's path: the sample cannot give a thickness curve.
inline constexpr uint32_t kNoThicknessCurveStringId = 7361;
// "%1%" the output path, "%2%" the reason: the file could not be written.
inline constexpr uint32_t kThicknessWriteFailedStringId = 7362;

class SurfaceAreaSelector : public CMessageFormDlg {
 public:
  enum EAreaType : short { kBetArea = 0, kLangmuirArea = 1, kEnteredArea = 2 };

  // The BET type's surface area of a data set, and the Langmuir type's area after its run (internal
  // units, 0 when not available). The surface-area report types install them; unset gives 0.
  using TBetAreaSource = std::function<double(const CReportType& bet, const GAD& set)>;
  using TLangmuirAreaSource = std::function<double(const CReportType& langmuir)>;
  static void SetAreaSources(TBetAreaSource bet, TLangmuirAreaSource langmuir);

  SurfaceAreaSelector(platform::win::Hwnd parent, const CFileSpec& outputFile);
  ~SurfaceAreaSelector() override;

  // The thickness table of the data set's main points: relative pressure and quantity × factor, each
  // in its display unit, tab-separated, one line each, six significant digits in the C locale.
  static std::string FormatThicknessTable(const GAD& set, size_t count, double factor);

  short GetChoice() const { return m_choice; }
  double GetBetArea() const { return m_betArea.GetValue(); }
  double GetLangmuirArea() const { return m_langmuirArea.GetValue(); }
  DSurfaceArea& EnteredArea() { return m_enteredArea; }

  bool ConfirmOk() override;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  void ComputeAreas();
  bool OnChoice(zEvent* e);
  void EnableControl(int id, bool enable);

  DSurfaceArea m_betArea{0.0};
  DSurfaceArea m_langmuirArea{0.0};
  DSurfaceArea m_enteredArea{0.0};
  bool m_betAvailable = false;
  bool m_langmuirAvailable = false;
  short m_choice = kBetArea;
  CHVRadioField* m_radio = nullptr;
  std::unique_ptr<CCoordSubset> m_sample;
  CFileSpec m_outputFile;
};

// The sample's save into a "*.THK" file: runs the dialog over the main window; true when written.
bool SaveThicknessCurve(const CFileSpec& outputFile);
