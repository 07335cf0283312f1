// The start of a preparation run: the dialog (COndrixStart, template 5060) in which the user picks sample
// files and degas conditions for the free ports of a unit; the start procedure is COndrix::StartRun.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "degas/prep/Ondrix.h"
#include "ui/dialogs/MessageFormDlg.h"

class CDegasCond;
class CNoviceDegasCondEditor;
class COndrixSample;
struct zEvent;

struct SOndrixStartEntry {
  std::shared_ptr<COndrixSample> sample;
  std::shared_ptr<CDegasCond> conditions;
  bool busy = false;  // the port runs a sample or has nothing to offer
};
using OndrixStartEntries = std::array<SOndrixStartEntry, COndrix::kPorts>;

class COndrixStart : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 5060;
  static constexpr int kRowBase = 300;
  static constexpr int kSampleText = 2;
  static constexpr int kConditionsLabel = 3;
  static constexpr int kConditionsEditor = 4;
  static constexpr int kBrowse = 5;
  static constexpr int kClear = 6;

  COndrixStart(platform::win::Hwnd parent, const OndrixStartEntries& entries, const CStr& title);
  ~COndrixStart() override;

  bool AttachFields() override;
  bool OnBrowse(zEvent* event);
  bool OnClear(zEvent* event);
  // The files a browse of the row brought back, given to the rows from it onwards.
  void AssignFiles(int row, const std::vector<CFileSpec>& files);
  void ClearRow(int row);

  bool IsSelected(int row) const { return m_selected[static_cast<size_t>(row)]; }
  const SOndrixStartEntry& GetEntry(int row) const { return m_entries[static_cast<size_t>(row)]; }
  static int ControlId(int row, int offset) { return kRowBase + 10 * row + offset; }

  // The file selector of a browse (the real one, or a test's).
  using FileChooser = std::function<std::vector<CFileSpec>(int row, bool multiple)>;
  static void SetFileChooser(FileChooser chooser);

 private:
  void Enable(int id, bool on);
  void SetControlText(int id, const CStr& text);
  void UpdateOk();
  bool HasControls(int row) const { return m_editors[static_cast<size_t>(row)] != nullptr; }

  OndrixStartEntries m_entries;
  CStr m_title;
  std::array<bool, COndrix::kPorts> m_selected{};
  std::array<CNoviceDegasCondEditor*, COndrix::kPorts> m_editors{};
};
