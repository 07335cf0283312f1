// The ordered isotherms of a heat-of-adsorption notebook, unique by sample path.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "reports/editors/hoa/Iso.h"

namespace NGasNotebook {

using IsoPtr = std::shared_ptr<CIso>;

class CIsothermSet : public CDataContainer {
 public:
  // Lets the user edit the list of sample paths in place; false when cancelled.
  using SampleFileChooser = std::function<bool(std::vector<CStr>& paths)>;

  static constexpr int kSampleFileKind = 2;

  virtual bool AcceptsFileKind(int kind) const { return kind == kSampleFileKind; }
  // Adds the isotherm of one sample file; a refusal's text is appended to messages.
  virtual bool AddSampleFile(const CFileSpec& sampleFile, CStr& messages);

  // Appends a usable isotherm; otherwise appends its state text and a line break to messages.
  bool Add(const IsoPtr& isotherm, CStr& messages);
  bool Remove(int index);
  bool Contains(const CFileSpec& sampleFile) const;
  // Runs the chooser over the current paths and applies its answer; false when cancelled.
  bool SelectSampleFiles();
  // Keeps the entries whose paths are still listed, as stored, drops the others and adds each new path in
  // order, trying all of them; the refusals' texts go into messages.
  void ApplySelection(const std::vector<CStr>& paths, CStr& messages);

  const std::vector<IsoPtr>& GetIsotherms() const { return m_isotherms; }
  size_t GetCount() const { return m_isotherms.size(); }

  void SetDefaults() override { m_isotherms.clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  static void SetSampleFileChooser(SampleFileChooser chooser);

 private:
  std::vector<IsoPtr> m_isotherms;
};

}  // namespace NGasNotebook
