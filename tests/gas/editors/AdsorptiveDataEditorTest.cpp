/*
 * Drives the adsorptive editor and its side dialogs through their windows: which controls a
 * product's flags bring up, how the dosing choice enables controls and moves limits, how files are
 * imported, exported and loaded, and how a blend takes its components. The fixture registers the
 * subset type and the product tables; Open then gives a product its flags and makes a document and
 * an editor on it. Tests click controls, set field values or call the methods that take a chosen
 * path, and check the record that document and editor share. Modal dialogs are checked from a
 * script installed before they run.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveDataEditor.h"
#include "gas/editors/BlendEditor.h"
#include "gas/editors/GasAdsAdsorptiveDataEditor.h"
#include "gas/editors/MassSpectrumModalEditor.h"
#include "gas/editors/NoviceAdsDataSubEditor.h"
#include "gas/fpi/FpiDigest.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/BuiltInProductCaps.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

namespace win = platform::win;
namespace sfs = std::filesystem;

// Hashed ahead of an export's text to sign it. The editor must get the same prefix from its digest
// source, or the signature does not match.
const std::string kPrefix = "abcdefghij0123456789";

// The document is owned here, while the editor belongs to its window and works on the document's
// record, so the window has to go first.
class AdsorptiveDataEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Message state is cleared before the recording log goes in, so a test counts its own
    // messages.
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterSubsetType(
        320, [](const CFileSpec& path, EHVIState mode) { return MakeGasAdsAdsorptiveSubset(path, mode); }, 1);
    ClearProductCaps();
    // Open copies its starting flags from these tables and uses the entry it finds without a null
    // check.
    BuildProductCapabilityTables();
  }
  void TearDown() override {
    // Comes before the document is reset, because the editor holds a pointer to it.
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());  // deletes the editor
    doc.reset();
    SetFpiDigestPrefixSource(nullptr);
    // The sources are global and may hold references to locals of the finished test, so they are
    // emptied here.
    SetDirectoryInfoSource({});
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_dir / name).string())); }

  // Opens the editor on a new adsorptive document of a product with the analyzers' flags and the changes.
  // With byDocument the document makes the editor on the template its capabilities choose.
  void Open(const std::map<uint32_t, uint8_t>& changes = {}, uint16_t dosingMode = 0, bool byDocument = false) {
    // The flags of the K618 analyzer as the built-in tables give them.
    auto caps = std::make_shared<CSubsetOptions>();
    // The built-in flags come first and the test's changes second, so a change wins over the
    // built-in value for the same id.
    for (auto [id, flag] : FindProductCaps(CStr(u"K618"))->GetFlags()) caps->SetFlag(id, flag);
    for (auto [id, flag] : changes) caps->SetFlag(id, flag);
    // The counter gives each Open in a test its own letter, 'a' for the first, so flags registered
    // earlier under another name are left alone.
    const CStr product(u"K618 test " + std::u16string(1, static_cast<char16_t>(u'a' + m_products++)));
    RegisterProductCaps(product, caps);
    doc = std::make_unique<CGasAdsAdsorptiveData>(Path("n2.ADP"), kHVIEditing, 320, CStr(u"N2"));
    // Product and dosing mode are set before the editor is made, so that it is built for them.
    doc->SetProductFamily(product);
    doc->GetProperties().dosingMode = dosingMode;
    editor = byDocument ? CreateGasAdsAdsorptiveEditor(*doc, main)
                        : new CAdsorptiveDataEditor(1380, doc.get(), nullptr, main, false, CStr());
    ASSERT_NE(editor, nullptr);
  }
  win::Hwnd Item(int id) const { return s.GetDlgItem(editor->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Item(id)); }
  template <typename F>
  F* Field(int id) const {
    // Null both when the editor has no field with this id and when the field is of another type.
    return dynamic_cast<F*>(editor->FindFieldById(id));
  }
  void Click(int id) { win::button::Click(Item(id)); }
  bool IsControlShownIn(int id) const { return editor->IsControlShown(id); }

  testsupport::TempFolder m_tmp{"gasedit-", "/tmp"};
  // Declared after m_tmp because it is initialised from it.
  sfs::path m_dir = m_tmp.Path();
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
  int m_products = 0;
  std::unique_ptr<CGasAdsAdsorptiveData> doc;
  CAdsorptiveDataEditor* editor = nullptr;
};

}  // namespace

TEST_F(AdsorptiveDataEditorTest, TheAnalyzersSeeExactlyTheirControls) {
  Open({}, 0, true);
  EXPECT_EQ(editor->GetTemplateId(), 5176u);
  std::set<int> shown;
  // Walks the direct children of the editor and tests their own visible bit, so controls that
  // exist but are hidden stay out of the set.
  for (win::Hwnd c = s.GetWindow(editor->GetSafeHwnd(), win::GW_CHILD); c != win::kNoWindow;
       c = s.GetWindow(c, win::GW_HWNDNEXT))
    if (s.GetStyle(c) & win::WS_VISIBLE) shown.insert(s.GetDlgCtrlID(c));
  const std::set<int> expected = {130, 114, 115, 119, 116, 111, 112, 113, 122, 123, 124, 102, 103,   104,   132,  133,
                                  150, 151, 128, 110, 121, 117, 118, 105, 106, 135, 140, 141, 10013, 10014, 10015};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(s.GetWindowText(Item(141)), u"From &Psat");  // the template's caption stays
  EXPECT_NE(editor->FindFieldById(140), nullptr);
  // An option the product lacks has no field at all, not just a hidden control.
  EXPECT_EQ(editor->FindFieldById(107), nullptr);
  EXPECT_EQ(editor->FindFieldById(160), nullptr);
}

TEST_F(AdsorptiveDataEditorTest, VaporDosingFollowsTheManifoldPressureAndSetsItsLimit) {
  Open({{0x200A, 1}, {0x200B, 1}, {0x2009, 1}});
  SAdsorptiveData& r = doc->GetProperties();
  auto* pressure = Field<CHVNumericEditField<double>>(111);
  ASSERT_NE(pressure, nullptr);
  ASSERT_TRUE(s.IsWindow(Item(143)));
  // The limit of 800 is inclusive: 800 keeps the vapor button enabled and 800.01 disables it. The
  // last value shows that it comes back.
  for (auto [value, enabled] : {std::pair{800.0, true}, std::pair{800.01, false}, std::pair{500.0, true}}) {
    pressure->SetValue(value);
    EXPECT_EQ(Enabled(143), enabled) << value;
  }
  // A notice about the document's own file re-checks the button; one about another file does not.
  r.maxManifoldPressure.SetValue(900.0);
  editor->OnNotice(SHVIIdentity{320, Path("other.ADP")});
  EXPECT_TRUE(Enabled(143));
  editor->OnNotice(SHVIIdentity{320, doc->GetFileName()});
  EXPECT_FALSE(Enabled(143));
  r.maxManifoldPressure.SetValue(500.0);
  // The hub's state notice has the same effect as the file notice.
  editor->OnHubStateNotice(SHVIIdentity{320, doc->GetFileName()}, 0);
  EXPECT_TRUE(Enabled(143));
  // Both options are switched on first, so the click on vapor dosing has something to clear.
  r.chargeFromInlet = 1;
  r.purify = 1;
  Click(143);
  EXPECT_EQ(r.dosingMode, kDosingVapor);
  EXPECT_EQ(r.chargeFromInlet, 0);
  EXPECT_EQ(r.purify, 0);
  EXPECT_TRUE(editor->IsVapor());
  // Limits in mmHg, whatever unit the field shows.
  for (auto [value, code] : {std::pair{790.0, kFieldValid}, std::pair{820.0, kFieldOutOfRange}}) {
    pressure->SetValue(value);
    EXPECT_EQ(pressure->GetErrorCode(), code) << value;
  }
  Click(140);
  for (auto [value, code] : {std::pair{1040.0, kFieldValid}, std::pair{1060.0, kFieldOutOfRange}}) {
    pressure->SetValue(value);
    EXPECT_EQ(pressure->GetErrorCode(), code) << value;
  }
  // The check boxes follow the dosing method: from Psat or the port only.
  EXPECT_FALSE(Enabled(100));
  Click(141);
  EXPECT_TRUE(Enabled(100));
  EXPECT_TRUE(Enabled(120));
}

TEST_F(AdsorptiveDataEditorTest, ControlledVaporTemperatureNarrowsItsRange) {
  Open({{0x200A, 1}, {0x2009, 1}, {0x2017, 1}}, kDosingVapor);
  auto* temperature = Field<CHVNumericEditField<double>>(125);
  ASSERT_NE(temperature, nullptr);
  // Degrees Celsius inside, whatever unit the field shows.
  doc->GetProperties().controlVaporTemperature = 1;
  // The record was changed without a click, so the range is updated by hand; no field is passed as
  // the cause.
  editor->UpdateVaporTemperatureRange(nullptr);
  temperature->SetValue(10.0);
  EXPECT_EQ(temperature->GetErrorCode(), kFieldOutOfRange);
  doc->GetProperties().controlVaporTemperature = 0;
  editor->UpdateVaporTemperatureRange(nullptr);
  // Far below what the controlled range takes, and valid again once the control is off.
  temperature->SetValue(-200.0);
  EXPECT_EQ(temperature->GetErrorCode(), kFieldValid);
}

TEST_F(AdsorptiveDataEditorTest, TheVaporCheckBoxExcludesBlends) {
  Open({{0x200C, 0}, {0x200A, 1}, {0x2003, 1}});
  ASSERT_NE(Field<CHVCheckField>(169), nullptr);
  ASSERT_NE(Field<CHVCheckField>(160), nullptr);
  doc->GetProperties().blend = 1;
  // The flag was set in the record, so the box has to be told to show it before the click on the
  // other box.
  Field<CHVCheckField>(160)->UpdateControl();
  Click(169);
  EXPECT_TRUE(editor->IsVapor());
  EXPECT_EQ(doc->GetProperties().blend, 0);
  EXPECT_EQ(doc->GetProperties().dosingMode, kDosingVapor);
  // Turning vapor on clears the blend and also locks its box, so the two cannot be chosen
  // together.
  EXPECT_FALSE(Enabled(160));
  // The second click goes back to normal dosing and unlocks the blend box.
  Click(169);
  EXPECT_TRUE(Enabled(160));
  EXPECT_EQ(doc->GetProperties().dosingMode, kDosingNormal);
}

TEST_F(AdsorptiveDataEditorTest, ImportsOnlySignedFilesAndLoadsOnlyReadableOnes) {
  Open();
  SAdsorptiveData& r = doc->GetProperties();
  CDoubleMatrix z(2, 2);
  ASSERT_TRUE(doc->GetCompressibilityTable().SetGrid({0, 760}, {77, 87}, z));
  // An export of the gas under another name, signed, is the file to import.
  r.gasName = CStr(u"Argon");
  r.spectrumMasses.emplace_back(static_cast<unsigned short>(40));
  r.spectrumIntensities.emplace_back(static_cast<unsigned short>(9999));
  // The text is taken while the record is Argon with one peak; afterwards the record is put back,
  // so a successful import has something visible to change.
  const std::string text = doc->GetFpiText(CStr(u"t"));
  r.gasName = CStr(u"Nitrogen");
  r.spectrumMasses.clear();
  r.spectrumIntensities.clear();
  const SAdsorptiveData before = r;
  // The signature covers the prefix and the text without carriage returns, so the line endings of
  // the file do not affect it.
  std::string body;
  for (char c : text)
    if (c != '\r') body.push_back(c);
  std::ofstream(m_dir / "ar.FPI", std::ios::binary) << Sha3Base64(kPrefix + body) << "\r\n" << text;
  // The same signature over a text with one more space, which no longer matches.
  std::ofstream(m_dir / "bad.FPI", std::ios::binary) << Sha3Base64(kPrefix + body) << "\n" << text << " ";

  // Without the installation's prefix nothing imports.
  EXPECT_EQ(editor->ImportFpiFileFrom(Path("ar.FPI")).ToUtf8(), FormatId(3794, CStr(u"ar.FPI")).ToUtf8());
  SetFpiDigestPrefixSource([] { return std::optional<std::string>(kPrefix); });
  // With the prefix known, the altered file is still refused under the same message, and the
  // record stays equal to the copy taken before.
  EXPECT_EQ(editor->ImportFpiFileFrom(Path("bad.FPI")).ToUtf8(), FormatId(3794, CStr(u"bad.FPI")).ToUtf8());
  EXPECT_TRUE(r == before);
  // An empty text means success; otherwise the text is the message to show.
  EXPECT_EQ(editor->ImportFpiFileFrom(Path("ar.FPI")).ToUtf8(), "");
  EXPECT_EQ(r.gasName.ToUtf8(), "Argon");
  EXPECT_EQ(r.compressibilityText.ToUtf8(), "ar.FPI");
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(editor->GetSourceText().ToUtf8(), "ar.FPI");

  // An export that cannot be written is reported.
  EXPECT_NE(editor->ExportFpiFileTo(Path("missing/x.FPI")), 0);
  EXPECT_EQ(editor->ExportFpiFileTo(Path("out.FPI")), 0);
  EXPECT_TRUE(sfs::exists(m_dir / "out.FPI"));
  // A value that is not a finite number: the failure is told and no file is left, the old one kept.
  {
    const auto ReadAll = [](const sfs::path& file) {
      std::ifstream in(file, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The good export written just above; a failed export over it must leave these bytes in place.
    const std::string kept = ReadAll(m_dir / "out.FPI");
    const double factor = r.nonIdeality.GetValue();
    r.nonIdeality.SetValue(std::numeric_limits<double>::quiet_NaN());
    const std::size_t told = m_record->added.size();
    EXPECT_NE(editor->ExportFpiFileTo(Path("nan.FPI")), 0);
    EXPECT_NE(editor->ExportFpiFileTo(Path("out.FPI")), 0);
    EXPECT_FALSE(sfs::exists(m_dir / "nan.FPI"));
    EXPECT_EQ(ReadAll(m_dir / "out.FPI"), kept);
    // One message for each of the two failed exports.
    ASSERT_EQ(m_record->added.size(), told + 2);
    EXPECT_NE(m_record->added.back().text.ToUtf8().find("not a finite number"), std::string::npos);
    // A NaN is unequal even to itself, so leaving it in could spoil the record comparisons that
    // follow.
    r.nonIdeality.SetValue(factor);
  }

  // A damaged adsorptive file leaves the record as it was.
  std::ofstream(m_dir / "broken.ADP", std::ios::binary) << "not a subset file";
  const SAdsorptiveData imported = r;
  EXPECT_FALSE(editor->LoadAdsorptiveFile(Path("broken.ADP")));
  EXPECT_TRUE(r == imported);
  {
    // The scope ends the other document before its file is loaded.
    CGasAdsAdsorptiveData other(Path("kr.ADP"), kHVIEditing, 320, CStr(u"N2"));
    other.GetProperties().gasName = CStr(u"Krypton");
    // An empty path saves under the document's own name, here kr.ADP.
    ASSERT_TRUE(other.SaveAsFile(CFileSpec()));
  }
  EXPECT_TRUE(editor->LoadAdsorptiveFile(Path("kr.ADP")));
  EXPECT_EQ(r.gasName.ToUtf8(), "Krypton");

  // A whole subset file whose record has 400 bytes overwritten: a message, and the record as it was.
  r.gasName = CStr(u"Edited");
  const SAdsorptiveData edited = r;
  sfs::copy_file(m_dir / "kr.ADP", m_dir / "damaged.ADP");
  {
    std::fstream damaged(m_dir / "damaged.ADP", std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes((std::istreambuf_iterator<char>(damaged)), std::istreambuf_iterator<char>());
    // The length is given because the text contains zero bytes and would otherwise end after the
    // K.
    const std::size_t at = bytes.find(std::string("K\0r\0y\0p", 7));  // the gas name in UTF-16
    ASSERT_NE(at, std::string::npos);
    // Starts 16 bytes ahead of the name, so the name and the data around it are overwritten: with
    // the name at 1000, bytes 984 to 1383. The seek is also needed to switch the stream from
    // reading to writing.
    damaged.seekp(static_cast<std::streamoff>(at - 16));
    damaged << std::string(400, '\xff');
  }
  const std::size_t told = m_record->added.size();
  EXPECT_FALSE(editor->LoadAdsorptiveFile(Path("damaged.ADP")));
  EXPECT_TRUE(r == edited);
  ASSERT_GT(m_record->added.size(), told);
  // The newest message has to name the damaged file, so the user can tell which one failed.
  EXPECT_NE(m_record->added.back().text.ToUtf8().find("damaged.ADP"), std::string::npos);
}

namespace {

// A host that only records the state locks its fields get.
class CLockRecordingHost : public CHVEditorBase {
 public:
  // Notes the request without passing it on to the base class, so no lock takes effect here. The
  // field pointers are not owned.
  void AddStateLock(CHVField* field, uint16_t mask) override { locks.emplace_back(field, mask); }
  std::vector<std::pair<CHVField*, uint16_t>> locks;
};

}  // namespace

TEST_F(AdsorptiveDataEditorTest, TheShortFormLoadsTheChosenFileIntoTheAdsorptive) {
  // A dialog with a single drop-down list, the one control the short form is given.
  win::DialogTemplate form;
  form.style |= win::WS_VISIBLE;
  form.rect = win::DluRect{0, 0, 200, 60};
  form.items.push_back(win::DialogItemTemplate{10007, win::kComboBoxClass,
                                               static_cast<uint32_t>(win::WS_VISIBLE) | win::CBS_DROPDOWNLIST, 0,
                                               win::DluRect{5, 5, 150, 100}, u""});
  const win::Hwnd dialog = win::CreateDialogIndirect(form, main, nullptr);
  ASSERT_NE(dialog, win::kNoWindow);
  CLockRecordingHost host;
  // The window is set before the short form is made, since the form is built on a control in it.
  host.SetEditorWindow(dialog);
  CGasAdsAdsorptiveData gas(Path("sample-gas.ADP"), kHVIEditing, 320, CStr(u"N2"));
  gas.GetProperties().gasName = CStr(u"Nitrogen");
  auto* shortForm = new CNoviceAdsDataSubEditor(&host, &gas, 10007);  // owned by the host
  ASSERT_NE(shortForm->GetChooser(), nullptr);
  ASSERT_EQ(host.locks.size(), 1u);
  EXPECT_EQ(host.locks[0].second, 3);
  EXPECT_TRUE(host.AttachFields());

  std::ofstream(m_dir / "broken.ADP", std::ios::binary) << "not a subset file";
  // A failed load changes neither the gas nor the modified state of the host.
  EXPECT_FALSE(shortForm->LoadFile(Path("broken.ADP")));
  EXPECT_EQ(gas.GetFullName().ToUtf8(), "Nitrogen");
  EXPECT_FALSE(host.IsModified());
  {
    CGasAdsAdsorptiveData other(Path("co2.ADP"), kHVIEditing, 320, CStr(u"N2"));
    other.GetProperties().gasName = CStr(u"Carbon dioxide");
    ASSERT_TRUE(other.SaveAsFile(CFileSpec()));
  }
  EXPECT_TRUE(shortForm->LoadFile(Path("co2.ADP")));
  EXPECT_EQ(gas.GetFullName().ToUtf8(), "Carbon dioxide");
  // A successful load marks the host as modified without any typing in its fields.
  EXPECT_TRUE(host.IsModified());
}

TEST_F(AdsorptiveDataEditorTest, TheBlendBalanceKeepsOkFromClosingAnOverfullBlend) {
  CGasAdsAdsorptiveData gas(Path("mix.ADP"), kHVIEditing, 320, CStr(u"N2"));
  SAdsorptiveData& r = gas.GetProperties();
  r.blend = 1;
  // The balance is 100 less the active gas and the components in use: 100 - 40 - 30 - 40 = -10 is
  // overfull, and 100 - 50 - 10 = 40 is a possible blend but has a component without a name. Each
  // of these has its own message, and both disable OK.
  struct SCase {
    double active;
    std::vector<std::pair<double, const char16_t*>> components;  // in use, with name
    double balance;
    uint32_t message;  // 0 for none
  } cases[] = {
      {40, {{30, u"Ar"}, {40, u"He"}}, -10, 3789},
      {100, {}, 0, 0},
      {50, {{10, u""}}, 40, 3790},
  };
  for (const SCase& c : cases) {
    r.activeGasConcentration.SetValue(c.active);
    // The four slots are written in each round, so no component of the previous case stays in use.
    for (int i = 0; i < 4; ++i) {
      const bool used = i < static_cast<int>(c.components.size());
      r.componentInUse[i] = used ? 1 : 0;
      r.componentConcentrations[i].SetValue(used ? c.components[i].first : 0);
      r.componentNames[i] = used ? CStr(c.components[i].second) : CStr();
    }
    bool seen = false;
    testsupport::InputScript steps;
    // RunModal returns only after the dialog closes, so the state of OK is checked from inside
    // this step. It leaves by Cancel, since OK is disabled in two of the cases.
    steps.Then([&](win::Hwnd dialog) {
      EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(dialog, 1)), c.message == 0) << c.active;
      seen = true;
      s.Click(s.GetDlgItem(dialog, 2));
    });
    steps.Install();
    CBlendEditor blend(main, &gas, CStr(u"Mix"));
    blend.RunModal();
    // Without this, a step that never ran would let the check on OK pass unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_DOUBLE_EQ(blend.GetBalance(), c.balance) << c.active;
    EXPECT_EQ(blend.GetMessage(), c.message ? CStr::CStrFromId(c.message) : CStr()) << c.active;
  }
}

TEST_F(AdsorptiveDataEditorTest, TheSpectrumDialogShowsEveryPeakReadOnly) {
  CGasAdsAdsorptiveData gas(Path("n2.ADP"), kHVIEditing, 320, CStr(u"N2"));
  SAdsorptiveData& r = gas.GetProperties();
  r.mnemonic = CStr(u"N2");
  for (auto [mass, intensity] : {std::pair<short, short>{28, 9999}, {14, 500}, {29, 70}}) {
    r.spectrumMasses.emplace_back(mass);
    r.spectrumIntensities.emplace_back(intensity);
  }
  r.spectrumIntensities.pop_back();  // a mass without intensity is not shown
  // The first round has three masses but two intensities, so two peaks count; the second has none,
  // and the dialog must still open.
  for (size_t peaks : {size_t{2}, size_t{0}}) {
    if (peaks == 0) {
      r.spectrumMasses.clear();
      r.spectrumIntensities.clear();
    }
    int rows = -1;
    std::u16string title;
    std::u16string firstMass;
    bool readOnly = false;
    CMassSpectrumModalEditor spectrum(main, &gas);
    testsupport::InputScript steps;
    steps.Then([&](win::Hwnd dialog) {
      title = s.GetWindowText(dialog);
      rows = spectrum.GetTable()->GetGrid()->GetRowCount();
      // With no peaks there is no data cell to ask for.
      if (peaks) {
        // The table counts data cells from 0, whereas row 0 of the grid is the heading, so the
        // first peak is in grid row 1.
        firstMass = CStr(spectrum.GetTable()->GetCellText(0, 0)).c_str();
        readOnly = spectrum.GetTable()->GetGrid()->GetCell(1, 1)->IsReadOnly() &&
                   spectrum.GetTable()->GetGrid()->GetCell(1, 2)->IsReadOnly();
      }
      s.Click(s.GetDlgItem(dialog, 1));
    });
    steps.Install();
    spectrum.RunModal();
    EXPECT_EQ(title, FormatId(3791, CStr(u"N2")).c_str());
    // One more than the peaks because of the heading row: 3 for two peaks, 1 for none.
    EXPECT_EQ(rows, static_cast<int>(peaks) + 1) << peaks;
    if (peaks) {
      EXPECT_EQ(firstMass, u"28");
      EXPECT_TRUE(readOnly);
    }
  }
}

TEST_F(AdsorptiveDataEditorTest, ThePsatButtonOpensOneTableEditor) {
  Open();
  auto tableEditors = [&] {
    int n = 0;
    // Counts the children of the main window whose title starts with this text; a search at
    // position 0 can match only at the start.
    for (win::Hwnd c = s.GetWindow(main, win::GW_CHILD); c != win::kNoWindow; c = s.GetWindow(c, win::GW_HWNDNEXT))
      if (s.GetWindowText(c).rfind(u"Saturation Pressure Table", 0) == 0) ++n;
    return n;
  };
  EXPECT_EQ(tableEditors(), 0);
  Click(119);
  EXPECT_EQ(tableEditors(), 1);
  Click(119);  // shows the same editor again
  EXPECT_EQ(tableEditors(), 1);
}

TEST_F(AdsorptiveDataEditorTest, ABlendTakesOnlyPureNormallyDosedComponents) {
  // Writes one gas file; its document is gone when the lambda returns, so the editor has just the
  // file to work from.
  auto save = [&](const char* name, const char16_t* mnemonic, uint16_t blend, uint16_t dosing, double weight) {
    CGasAdsAdsorptiveData gas(Path(name), kHVIEditing, 320, CStr(u"N2"));
    gas.GetProperties().mnemonic = CStr(mnemonic);
    gas.GetProperties().blend = blend;
    gas.GetProperties().dosingMode = dosing;
    gas.GetProperties().molecularWeight.SetValue(weight);
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  };
  // One gas that can be the active one, one refused as a blend, one refused for its vapor dosing,
  // and one for the balance.
  save("co2.ADP", u"CO2", 0, kDosingNormal, 44.01);
  save("mix.ADP", u"MIX", 1, kDosingNormal, 20.0);
  save("h2o.ADP", u"H2O", 0, kDosingVapor, 18.02);
  save("he.ADP", u"He", 0, kDosingNormal, 4.0);
  Open({{0x2003, 1}, {0x2001, 1}});
  SAdsorptiveData& r = doc->GetProperties();
  r.blend = 1;
  ASSERT_NE(Field<CFileSelectComboField>(167), nullptr);
  EXPECT_TRUE(IsControlShownIn(160) && IsControlShownIn(165) && IsControlShownIn(188));

  // The label of a chooser in error is drawn red on the button face; the other labels as usual.
  const auto red = [&](int label) {
    win::RecordingDeviceContext dc;
    const win::LResult brush = s.SendMessage(editor->GetSafeHwnd(), win::WM_CTLCOLORSTATIC,
                                             reinterpret_cast<win::WParam>(&dc), static_cast<win::LParam>(Item(label)));
    return dc.TextColor() == win::Rgb(255, 0, 0) && win::BrushColor(brush) == win::GetSysColor(win::COLOR_BTNFACE);
  };
  EXPECT_FALSE(red(168));
  for (const char* bad : {"mix.ADP", "h2o.ADP"}) {
    EXPECT_FALSE(editor->ChooseActiveGas(Path(bad))) << bad;
    EXPECT_EQ(Field<CFileSelectComboField>(167)->GetErrorCode(), kFieldInconsistent) << bad;
    EXPECT_EQ(editor->GetMessageText(), CStr::CStrFromId(3365)) << bad;
    // While a chooser is in error, control 188 is off as well.
    EXPECT_FALSE(Enabled(188)) << bad;
    EXPECT_TRUE(red(168)) << bad;
    // Just the label of the chooser in error turns red, not that of the other one.
    EXPECT_FALSE(red(166)) << bad;
  }
  // A good choice has to undo everything the refused ones left: colour, error code, message and
  // the disabled control.
  EXPECT_TRUE(editor->ChooseActiveGas(Path("co2.ADP")));
  EXPECT_FALSE(red(168));
  EXPECT_EQ(Field<CFileSelectComboField>(167)->GetErrorCode(), kFieldValid);
  EXPECT_TRUE(editor->GetMessageText().IsEmpty());
  EXPECT_TRUE(Enabled(188));
  // The active gas's properties were merged into the blend: no note while the weights agree.
  EXPECT_DOUBLE_EQ(r.molecularWeight.GetValue(), 44.01);
  EXPECT_TRUE(editor->GetNoteText().IsEmpty());
  EXPECT_TRUE(editor->ChooseBalanceGas(Path("he.ADP")));
  EXPECT_TRUE(editor->GetMessageText().IsEmpty());
}

// A signed blend file: its composition when every component gas has a file in the adsorptive folder,
// the choosers put on the components; a blend of an unknown gas leaves the record as it was.
TEST_F(AdsorptiveDataEditorTest, ABlendImportTakesItsCompositionAndRefreshReloadsTheComponents) {
  CFileSelectorInfo folder(u"Adsorptives", CStr::FromUtf8(m_dir.string() + "/"), u"*.ADP", 0, 0, CStr());
  const int32_t number = GetDirectoryNumberOfKind(6);
  // Answers for the adsorptive folder alone. It refers to locals of this test, so TearDown has to
  // remove it.
  SetDirectoryInfoSource([&](int32_t n) { return n == number ? &folder : nullptr; });
  // The folder lists the files of the program's own family, as the shell sets it up.
  GetFileManager()->SetListingFilter({{kAttrProduct, GetFileManager()->GetFamilyName(320), 2}});
  auto save = [&](const char* name, const char16_t* gasName, double weight) {
    CGasAdsAdsorptiveData gas(Path(name), kHVIEditing, 320, CStr(u"N2"));
    gas.GetProperties().gasName = CStr(gasName);
    gas.GetProperties().molecularWeight.SetValue(weight);
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  };
  save("co2.ADP", u"Carbon dioxide", 44.01);
  save("he.ADP", u"Helium", 4.0);
  Open({{0x2003, 1}, {0x2001, 1}});
  SetFpiDigestPrefixSource([] { return std::optional<std::string>(kPrefix); });
  SAdsorptiveData& r = doc->GetProperties();
  const auto writeBlend = [&](const char* file, const char16_t* active) {
    // The record is borrowed to produce the text and then restored, so writing a file leaves no
    // trace in the document under test.
    const SAdsorptiveData before = r;
    r.gasName = CStr(u"Mix");
    r.blend = 1;
    r.balanceGasName = CStr(u"Helium");
    r.activeGasName = CStr(active);
    r.activeGasConcentration.SetValue(12.5);
    const std::string text = doc->GetFpiText(CStr(u"t"));
    r = before;
    std::string body;
    for (char c : text)
      if (c != '\r') body.push_back(c);
    std::ofstream(m_dir / file, std::ios::binary) << Sha3Base64(kPrefix + body) << "\r\n" << text;
  };
  // No saved file carries the gas name Xenon, so this blend is signed correctly but cannot find
  // its active gas.
  writeBlend("unknown.FPI", u"Xenon");
  writeBlend("mix.FPI", u"Carbon dioxide");

  const SAdsorptiveData before = r;
  // The message names the gas that is missing, not the file being imported.
  EXPECT_EQ(editor->ImportFpiFileFrom(Path("unknown.FPI")).ToUtf8(), FormatId(3809, CStr(u"Xenon")).ToUtf8());
  EXPECT_TRUE(r == before);
  ASSERT_EQ(editor->ImportFpiFileFrom(Path("mix.FPI")).ToUtf8(), "");
  EXPECT_EQ(r.blend, 1);
  EXPECT_EQ(r.balanceGasName.ToUtf8(), "Helium");
  EXPECT_EQ(r.activeGasName.ToUtf8(), "Carbon dioxide");
  EXPECT_DOUBLE_EQ(r.activeGasConcentration.GetValue(), 12.5);
  for (auto [id, name] : {std::pair{165, "Helium"}, std::pair{167, "Carbon dioxide"}}) {
    auto* chooser = Field<CFileSelectComboField>(id);
    ASSERT_NE(chooser, nullptr);
    // The choosers list the files by gas name, so the item reads "Helium" and not "he.ADP".
    EXPECT_EQ(chooser->GetItemText(chooser->GetSelection()).ToUtf8(), name) << id;
  }

  // A new editor on the blend has no component loaded until it refreshes everything.
  s.DestroyWindow(editor->GetSafeHwnd());
  editor = new CAdsorptiveDataEditor(1380, doc.get(), nullptr, main, false, CStr());
  // A weight neither component has, so any merge of the active gas shows as a change.
  r.molecularWeight.SetValue(1.0);
  // An empty path selects no new file. With no component loaded there is nothing to merge, and the
  // 1.0 stays.
  editor->ChooseActiveGas(CFileSpec());
  EXPECT_DOUBLE_EQ(r.molecularWeight.GetValue(), 1.0);
  // Loads the component files that belong to the gas names in the record.
  editor->RefreshAll();
  editor->ChooseActiveGas(CFileSpec());
  // The blend takes the weight of the active gas, not the mixture's, which would be 0.125 * 44.01
  // + 0.875 * 4 = 9.0.
  EXPECT_DOUBLE_EQ(r.molecularWeight.GetValue(), 44.01);
}
