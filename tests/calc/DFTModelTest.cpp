/*
 * Checks reading a DFT model file and preparing the model for an isotherm. Files are made with
 * calctest::StepKernel and then read from disk by path or from a string with Read.
 * PrepareForIsotherm works on a model that has been read: it records the usable range of pressures
 * and widths in the model and fills m_targets with the isotherm at the model's pressures. Two
 * prepared models can then be merged into a CDFTDualModel on one common width grid.
 */
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/DFTModel.h"
#include "common/TempFolder.h"

namespace {

using calctest::SDFTModelFile;

CDFTModel FromBytes(const std::string& bytes) {
  std::istringstream in(bytes);
  CDFTModel model;
  model.Read(in);
  return model;
}

CStr WriteFile(const testsupport::TempFolder& folder, const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = folder.Path() / name;
  // The temporary stream closes at the end of the statement, so the file can be read as soon as
  // the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return CStr::FromUtf8(path.string());
}

TEST(DFTModelTest, FilesOfEachTextFormReadBack) {
  testsupport::TempFolder folder("dftmodel");
  // Each version stores its texts in another form, so the strings are compared along with the
  // numbers.
  for (uint8_t version : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    SDFTModelFile file = calctest::StepKernel(6, 4);
    file.version = version;
    file.rhoMin = 0.01;
    const CStr path = WriteFile(folder, "m" + std::to_string(version) + ".DF2", file.Bytes());
    const CDFTModel model(path);
    ASSERT_TRUE(model.IsValid()) << int(version);
    EXPECT_EQ(model.m_header.m_gas, CStr(u"N2")) << int(version);
    EXPECT_EQ(model.m_header.m_identifier, CStr::FromUtf8(file.identifier)) << int(version);
    EXPECT_EQ(model.m_header.m_text3, CStr(u"test"));
    EXPECT_EQ(model.m_header.m_geometry, 1);
    EXPECT_DOUBLE_EQ(model.m_rhoMin, 0.01);
    EXPECT_EQ(model.m_pressures.Values(), file.pressures);
    EXPECT_EQ(model.m_widths.Values(), file.widths);
    // The last corner of a 6 by 4 kernel, which would not match if rows and columns were
    // exchanged.
    EXPECT_EQ(model.m_kernel.GetAt(5, 3), file.kernel[5][3]);
    EXPECT_EQ(model.m_targets.GetCount(), 6u);
    const SDFTModelHeader header(path);
    EXPECT_TRUE(header.m_read);
    EXPECT_TRUE(header.IsSameModel(model.m_header));
  }
  EXPECT_FALSE(SDFTModelHeader(CStr::FromUtf8((folder.Path() / "none.DF2").string())).m_read);
  EXPECT_FALSE(CDFTModel(CStr::FromUtf8(folder.Path().string())).IsValid()) << "a folder is no model file";
}

TEST(DFTModelTest, InconsistentAndShortFilesAreUnreadable) {
  SDFTModelFile rowShort = calctest::StepKernel(6, 4);
  // Leaves 5 kernel rows for 6 pressures.
  rowShort.kernel.pop_back();
  EXPECT_EQ(FromBytes(rowShort.Bytes()).m_status, CDFTModel::kUnreadable);

  // Counts far beyond the bytes left fail before anything is allocated.
  SDFTModelFile huge = calctest::StepKernel(6, 4);
  huge.storedPressureCount = 9'999'999;
  EXPECT_EQ(FromBytes(huge.Bytes()).m_status, CDFTModel::kUnreadable);
  SDFTModelFile hugeKernel = calctest::StepKernel(6, 4);
  hugeKernel.storedKernelRows = 300'000'000;
  EXPECT_EQ(FromBytes(hugeKernel.Bytes()).m_status, CDFTModel::kUnreadable);

  const std::string whole = calctest::StepKernel(6, 4).Bytes();
  // The cuts fall at the start, early in the file and just before its end, where a single missing
  // byte is enough to fail.
  for (size_t cut : {size_t{0}, size_t{5}, size_t{30}, whole.size() - 1})
    EXPECT_EQ(FromBytes(whole.substr(0, cut)).m_status, CDFTModel::kUnreadable) << cut;
}

TEST(DFTModelTest, HeaderMatching) {
  SDFTModelHeader a;
  a.Set(0, 1, 1, 77.3, u"N2", u"Slit");
  SDFTModelHeader b = a;
  // Identifiers and gas names are compared without regard to case, but another geometry makes it
  // another kind of model.
  b.m_identifier = u"SLIT";
  EXPECT_TRUE(a.IsSameModel(b));
  b.m_geometry = 2;
  EXPECT_FALSE(a.IsSameKind(b));
  EXPECT_TRUE(a.GasMatches(u"n2"));
  // From 77.3 a difference of 1.9 is accepted and one of 2 is not.
  EXPECT_TRUE(a.TemperatureMatches(75.4));
  EXPECT_FALSE(a.TemperatureMatches(75.3));
}

TEST(DFTModelTest, Preparation) {
  CDFTModel model = FromBytes(calctest::StepKernel(20, 8).Bytes());
  ASSERT_TRUE(model.IsValid());
  // Leaves out the first two and the last three of 20 pressures, so the isotherm covers model
  // points 2 to 16, which is 15 points.
  std::vector<double> p(model.m_pressures.Values().begin() + 2, model.m_pressures.Values().end() - 3);
  std::vector<double> q(p.size());
  for (size_t i = 0; i < p.size(); ++i) q[i] = 10 + 100 * p[i];
  ASSERT_EQ(model.PrepareForIsotherm(p, q), CDFTModel::kValid);
  EXPECT_EQ(model.m_firstPressure, 2);
  EXPECT_EQ(model.m_lastPressure, 16);
  EXPECT_EQ(model.m_usedPressureCount, 15);
  // The quantity is linear in pressure, so linear interpolation returns it without error. Model
  // points the isotherm does not reach keep a target of 0.
  EXPECT_NEAR(model.m_targets[5], 10 + 100 * model.m_pressures[5], 1e-9);
  EXPECT_EQ(model.m_targets[0], 0);

  std::vector<double> falling(p.rbegin(), p.rend());
  std::vector<double> qFalling(q.rbegin(), q.rend());
  CDFTModel again = FromBytes(calctest::StepKernel(20, 8).Bytes());
  // Pressures have to rise, and an empty isotherm fails in the same way.
  EXPECT_EQ(again.PrepareForIsotherm(falling, qFalling), CDFTModel::kPreparationFailed);
  EXPECT_EQ(again.PrepareForIsotherm({}, {}), CDFTModel::kPreparationFailed);

  SDFTModelFile kindOne = calctest::StepKernel(20, 8);
  kindOne.kind = 1;
  // Kind 1 takes the full width range even with a limit this large.
  kindOne.rhoMin = 1e9;
  CDFTModel all = FromBytes(kindOne.Bytes());
  ASSERT_EQ(all.PrepareForIsotherm(p, q), CDFTModel::kValid);
  EXPECT_EQ(all.m_usedWidthCount, 8);
  EXPECT_EQ(all.m_lastWidth, 7);
  EXPECT_EQ(all.KernelCoefficient(3, 3), 0) << "kernel coefficients exist for kind 0 only";
}

TEST(DFTModelTest, MergedGrids) {
  const SMergedWidths same = MergeWidthGrids(CDoubleArray{4, 5, 6}, CDoubleArray{4.1, 5.1, 6.1}, 0.3);
  EXPECT_EQ(same.m_widths.size(), 3u);
  // Widths within the tolerance of 0.3 become one at their mean: 5 and 5.1 give 5.05.
  EXPECT_NEAR(same.m_widths[1], 5.05, 1e-12);
  const SMergedWidths offset = MergeWidthGrids(CDoubleArray{4, 5, 6, 7}, CDoubleArray{6, 7, 8}, 0.3);
  // The grids share 6 and 7 only. The union keeps each width once, and the masks tell which grid
  // it came from.
  EXPECT_EQ(offset.m_widths, (std::vector<double>{4, 5, 6, 7, 8}));
  EXPECT_EQ(offset.m_firstMask, (std::vector<uint8_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(offset.m_secondMask, (std::vector<uint8_t>{0, 0, 1, 1, 1}));
}

TEST(DFTModelTest, DualModelStacksTheRows) {
  CDFTModel first = FromBytes(calctest::StepKernel(10, 5, 4, 40).Bytes());
  CDFTModel second = FromBytes(calctest::StepKernel(8, 5, 4, 40).Bytes());
  // Two points are enough when they span the model's pressures: all 10 and 8 rows are used, which
  // gives the 18 below.
  std::vector<double> p{1e-6, 0.98};
  std::vector<double> q{1, 100};
  ASSERT_EQ(first.PrepareForIsotherm(p, q), CDFTModel::kValid);
  ASSERT_EQ(second.PrepareForIsotherm(p, q), CDFTModel::kValid);
  const CDFTDualModel dual(&first, &second);
  ASSERT_TRUE(dual.IsValid());
  EXPECT_EQ(dual.m_firstModelRows, 10);
  EXPECT_EQ(dual.m_kernel.GetRowCount(), 18u);
  // Rows of the second model follow those of the first, so row 12 is its row 12 − 10 = 2.
  EXPECT_EQ(dual.m_kernel.GetAt(12, 2), second.m_kernel.GetAt(2, 2));
  EXPECT_FALSE(CDFTDualModel(&first, nullptr).IsValid());
  // Overwrites the pressures of first with the merged ones, so comparisons with the single model
  // belong before this call. The gas in its header is still N2 afterwards.
  first.CopyBaseFrom(dual);
  EXPECT_EQ(first.m_pressures.GetCount(), 18u);
  EXPECT_EQ(first.m_header.m_gas, CStr(u"N2"));
}

}  // namespace
