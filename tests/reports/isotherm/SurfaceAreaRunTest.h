// The run fixture the surface-area and comparison type tests share: a default report list with the
// isotherm type and the type under test, samples made from text points in a temporary folder, a
// data set per sample, and readers of the type's options and error list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "sample/document/GasAdsSample.h"

template <typename T>
class TSurfaceAreaRunTest : public ::testing::Test {
 protected:
  explicit TSurfaceAreaRunTest(const char* prefix) : m_tmp(prefix, "/tmp") {}
  void SetUp() override {
    auto list = std::make_unique<CReportListBase>();
    list->SetOwnsTypes(true);
    list->Add(new CIsothermReportType(nullptr));
    AddTypes(*list);
    SetDefaultReportList(std::move(list));
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    m_list.RemoveAll();
    m_samples.clear();
  }
  // The types after the isotherm type in the default list.
  virtual void AddTypes(CReportListBase& list) { list.Add(new T(nullptr)); }

  // A sample of adsorption points (pressures relative or absolute, quantities) and its data set.
  CGasAdsSample& AddSample(const std::string& name, const std::vector<double>& pressures,
                           const std::vector<double>& quantities, bool relative = true) {
    m_samples.push_back(std::make_unique<CGasAdsSample>(Path(name), kHVIEditing));
    CGasAdsSample& sample = *m_samples.back();
    EXPECT_TRUE(sample.HasAllParts());
    if (!pressures.empty()) {
      EXPECT_GT(sample.GetCollectedData()->ImportTextPoints(relative, pressures, quantities), 0);
    }
    auto set = std::make_unique<GAD>(&sample);
    set->Fill();
    m_list.Add(std::move(set));
    return sample;
  }
  // The record of the data set added last.
  auto& LastRecord() { return m_list.GetAt(m_list.GetCount() - 1)->Record(); }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  T& Own(CGasAdsSample& sample) const {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    return *dynamic_cast<T*>(options->GetReportList()->FindTypeById(T::kReportTypeId));
  }
  std::vector<std::string> Errors(const T& type) const {
    std::vector<std::string> texts;
    for (const CStr& text : type.GetErrors()) texts.push_back(text.ToUtf8());
    return texts;
  }
  static std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

  frameworktest::CSampleDocumentsScope m_documents;
  testsupport::TempFolder m_tmp;
  std::vector<std::unique_ptr<CGasAdsSample>> m_samples;
  GADList m_list;
};
