// Sample files for notebook tests: real files in a temporary folder whose isotherms a table supplies.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "reports/editors/hoa/Iso.h"
#include "reports/editors/hoa/IsothermSet.h"

namespace hoatest {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Fixture(const char* name) {
  return ReadBytes(std::filesystem::path(ALDRANE_SOURCE_DIR) / "tests/reports/editors/hoa/data" / name);
}

// Quantities from..to by step (both ends included).
inline std::vector<double> QuantitySteps(double from, double to, double step) {
  std::vector<double> q;
  for (double v = from; v <= to + 1e-12; v += step) q.push_back(v);
  return q;
}

// Langmuir isotherm q = qm b P / (1 + b P) with b = b0 e^(heat / RT), sampled at the given quantities.
inline NGasNotebook::SSampleIsotherm Langmuir(double temperature, double heat, double qm, double b0,
                                              const std::vector<double>& quantities) {
  NGasNotebook::SSampleIsotherm iso;
  iso.m_temperature = temperature;
  const double b = b0 * std::exp(heat / (0.00831441 * temperature));
  for (double q : quantities) iso.m_points.emplace_back(q / ((qm - q) * b), q);
  return iso;
}

class SampleFolder {
 public:
  SampleFolder() {
    ResetUserMessagesForTest();
    InstallFakeLog(m_log);
    for (uint32_t id : {1504u, 6288u, 6289u, 6290u, 6291u, 7192u, 7193u})
      platform::resources::SetString(id, u"text" + std::u16string(1, u'0' + id % 10) + u" %1%");
    NGasNotebook::CIso::SetSampleReader([this](const CFileSpec& file, NGasNotebook::SSampleIsotherm& iso) {
      auto it = m_isotherms.find(file.GetFullPath().ToUtf8());
      if (it == m_isotherms.end()) return static_cast<int>(NGasNotebook::kIsoNotSample);
      iso = it->second;
      return static_cast<int>(NGasNotebook::kIsoUsable);
    });
  }
  ~SampleFolder() {
    NGasNotebook::CIso::SetSampleReader(nullptr);
    ResetUserMessagesForTest();
  }
  SampleFolder(const SampleFolder&) = delete;
  SampleFolder& operator=(const SampleFolder&) = delete;

  // Writes a sample file holding the isotherm; answers its path.
  CFileSpec Add(const std::string& name, const NGasNotebook::SSampleIsotherm& iso) {
    const std::string path = Path(name);
    std::ofstream(path) << "sample";
    m_isotherms[path] = iso;
    return CFileSpec(CStr::FromUtf8(path));
  }
  std::string Path(const std::string& name) const { return (m_dir.Path() / name).string(); }
  const std::vector<SMessageItem>& Boxes() const { return m_log->boxes; }

 private:
  testsupport::TempFolder m_dir{"hoa-", "/tmp"};
  std::map<std::string, NGasNotebook::SSampleIsotherm> m_isotherms;
  std::shared_ptr<SFakeLogRecord> m_log;
};

// Three Langmuir isotherms of heat 15 kJ/mol at 77, 87 and 97 K (quantities 0.5 to 9.5), each from a sample
// file of the folder, added to the set; false when one is refused.
inline bool AddThreeLangmuirIsotherms(SampleFolder& folder, NGasNotebook::CIsothermSet& set) {
  for (double t : {77.0, 87.0, 97.0}) {
    CStr messages;
    const std::string name = "s" + std::to_string(static_cast<int>(t)) + ".SMP";
    if (!set.AddSampleFile(folder.Add(name, Langmuir(t, 15.0, 12, 1e-12, QuantitySteps(0.5, 9.5, 0.5))), messages))
      return false;
  }
  return true;
}

}  // namespace hoatest
