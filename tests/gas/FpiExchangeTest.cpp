/*
 * Follows the exchange text of a gas in both directions: a JSON body is checked and converted into
 * a record, and a record is exported as a document and then as text. A digest line in front
 * decides whether a file's body is accepted. kPure and kBlend are valid bodies, from which most
 * failure cases are made by replacing pieces of text. The digest covers the prefix followed by the
 * body with plain LF line ends, so the export test drops the carriage returns before it computes
 * one.
 */
#include <string>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/keccak.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common/RunProgram.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/fpi/FpiDigest.h"
#include "gas/fpi/FpiReader.h"
#include "gas/fpi/FpiWriter.h"
#include "GasFixtures.h"

namespace {

const std::string kFpiPrefix = "0123456789abcdefghij";

// Changes the first occurrence only. The check matters for the failure cases: a pattern that no
// longer matches would otherwise hand back a valid body unnoticed. EXPECT is used because ASSERT
// works only in functions that return void.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Must stay above kPure and kBlend, which are built from it: strings at namespace scope are
// initialised in the order they stand in the file.
const std::string kCommon =
    R"("name": "Nitrogen", "mnemonic": "N2", "version": "8", "correct FS": true,
  "dosing": {"max pressure": 900, "method": "normal", "charge from inlet": false, "purify": false,
             "vapor source temp": 35, "control vapor temp": false},
  "vapor pressure": {"calculate": false, "Antoine coefficients": [1, 2, -3], "temp range": [70, 90]})";

// The lists depend on each other: two temperatures require two entries in Psat, Psub and each
// compressibility row, and one pressure requires one such row. Breaking one of these links gives
// several of the failure cases below.
const std::string kPure = "{" + kCommon + R"(,
  "molecular weight": 28.0134, "cross-sectional area": 0.162, "hard-sphere diameter": 0.5,
  "thermal conductivity": 1, "MFC constant": 1, "mass spectrum": [[28, 9999], [14, 500]],
  "use Kalrez": false, "number of atoms": 2, "specific heat capacity": 1.04,
  "Tcrit": 126.19, "Pcrit": 25000, "Ttrip": 63.15, "Ptrip": 94, "temperature": [70, 80],
  "Psat": [300, 1000], "Psub": [0, 0], "surface tension": [10, 8], "liquid molar volume": [33, 35],
  "pressure": [760], "compressibility": [[0.95, 0.97]]})";

const std::string kBlend = "{" + kCommon + R"(,
  "composition": [{"name": "Helium", "concentration": 90}, {"name": "Nitrogen", "active": true,
  "concentration": 10}]})";

// The name and the non-ideality differ from anything in the bodies, so a test can tell a field
// that was imported from one that was kept.
SAdsorptiveData StartRecord() {
  SAdsorptiveData record;
  record.SetDefaults();
  record.gasName = CStr::FromUtf8("Before");
  record.nonIdeality.SetValue(1e-5);
  return record;
}

// The last argument decides which gas names are known. Only Helium and Nitrogen are, so a
// composition with Xenon is refused. The name a.FPI comes back in the syntax error message and in
// compressibilityText.
CStr Import(const std::string& body, SAdsorptiveData& record) {
  return ImportFpiBody(body, CStr::FromUtf8("a.FPI"), record, true,
                       [](const CStr& name) { return name == CStr(u"Helium") || name == CStr(u"Nitrogen"); });
}

}  // namespace

TEST(FpiExchangeTest, DigestIsFips202Sha3) {
  // The well-known SHA3-256 digest of abc, written in Base64.
  EXPECT_EQ(Sha3Base64("abc"), "Ophdp0/iJbIEXBcta9OQvYVfCG4+nVJbRr/iRRFDFTI=");
  SetFpiDigestPrefixSource(nullptr);
  EXPECT_FALSE(FpiDigestPrefix().has_value());
  SetFpiDigestPrefixSource([] { return std::optional<std::string>(kFpiPrefix); });
  EXPECT_EQ(FpiDigestPrefix(), kFpiPrefix);
  // The source is shared by the whole process, so it is removed again for the tests that follow.
  SetFpiDigestPrefixSource(nullptr);
}

TEST(FpiExchangeTest, SignedBodiesImportWithEitherLineEnd) {
  const std::string body = "{\n  \"a\": 1\n}";
  std::string file = gastest::Fixture("fpi-signed", {kFpiPrefix, body});
  EXPECT_EQ(VerifyFpiDigestText(file, kFpiPrefix), body);
  std::string crlf;
  // Gives every line a CRLF end. The same digest must still hold, and the body must come back with
  // plain LF.
  for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(VerifyFpiDigestText(crlf, kFpiPrefix), body);

  std::string changed = file;
  // Alters one character of the body under an unchanged digest line. Refusal is reported as an
  // empty string, as it is for a wrong or an empty prefix.
  changed[changed.size() - 3] = 'b';
  EXPECT_EQ(VerifyFpiDigestText(changed, kFpiPrefix), "");
  EXPECT_EQ(VerifyFpiDigestText(file, "another prefix text"), "");
  EXPECT_EQ(VerifyFpiDigestText(file, ""), "");
  EXPECT_EQ(VerifyFpiDigestText(body, kFpiPrefix), "");  // an export carries no digest line

  // The original Keccak padding is not SHA3.
  CryptoPP::Keccak_256 keccak;
  // Hashes the same prefix and body as a valid file would, so the digest has the right length and
  // form and differs only through the padding.
  std::string input = kFpiPrefix + body;
  std::string digest(32, '\0');
  keccak.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                         reinterpret_cast<const CryptoPP::byte*>(input.data()), input.size());
  std::string word;
  // The source pumps everything through at once and owns the filters created here, so they need no
  // delete. The false turns off line breaks, which would otherwise end up inside the digest line.
  CryptoPP::StringSource source(digest, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(word), false));
  EXPECT_EQ(VerifyFpiDigestText(word + "\n" + body, kFpiPrefix), "");
}

TEST(FpiExchangeTest, PureGasImportsAndConverts) {
  SAdsorptiveData record = StartRecord();
  ASSERT_EQ(Import(kPure, record).ToUtf8(), "");
  EXPECT_EQ(record.gasName.ToUtf8(), "Nitrogen");
  // The body gives 0.5 and the record holds ten times that; the export turns it back into 0.5.
  EXPECT_DOUBLE_EQ(record.hardSphereDiameter, 5.0);
  EXPECT_EQ(record.nonIdeality.GetValue(), 1e-5);  // absent: kept
  EXPECT_EQ(record.spectrumIntensities[1].GetValue(), 500);
  const CGasCompressibilityTable& table = record.compressibility.GetTable();
  // The body lists one pressure, yet the table has two. A first row with a compressibility of 1.0
  // is added, so the given 0.95 and 0.97 move to row 1.
  EXPECT_EQ(table.GetPressures().GetCount(), 2u);
  EXPECT_EQ(table.GetZMatrix().GetAt(0, 1), 1.0);
  EXPECT_EQ(table.GetZMatrix().GetAt(1, 1), 0.97);
  EXPECT_EQ(record.compressibilityText.ToUtf8(), "a.FPI");

  SAdsorptiveData blend = StartRecord();
  ASSERT_EQ(Import(kBlend, blend).ToUtf8(), "");
  // The roles follow the active flag and not the order: Nitrogen is listed second but is the
  // active gas.
  EXPECT_EQ(blend.activeGasName.ToUtf8(), "Nitrogen");
  EXPECT_EQ(blend.balanceGasName.ToUtf8(), "Helium");
}

TEST(FpiExchangeTest, EveryFailedCheckLeavesTheRecordAsItWas) {
  struct SCase {
    std::string body;
    CStr message;
  };
  // The last case uses this body with its vapor pressure object misnamed. A missing object is
  // reported with 3796, as a wrong type, whereas a missing mnemonic gets 3797.
  const std::string pureNoGrid = Replace(kPure, R"(, "compressibility": [[0.95, 0.97]])", "");
  // In the first case 9 is the offset of the error, which is the length of the text, since the
  // value is missing at its end. A mass of 28.5 or 1000 is refused as not being an int, with its
  // index 0 in place of a field name. A spectrum without a peak of 9999 gets 3811, and an
  // intensity above that gets 3810.
  const SCase cases[] = {
      {"{\"name\": ", FormatId(3795, CStr(u"a.FPI"), CStr(u"Invalid value."), 9)},
      {Replace(kPure, R"("version": "8")", R"("version": 8)"), FormatId(3796, CStr(u"version"), CStr(u"string"))},
      {Replace(kPure, R"("mnemonic": "N2", )", ""), FormatId(3797, CStr(u"mnemonic"))},
      {Replace(kBlend, R"("composition")", R"("mass spectrum": [], "composition")"),
       FormatId(3798, CStr(u"mass spectrum"))},
      {"[1]", CStr::CStrFromId(3799)},
      {Replace(kPure, R"("version": "8")", R"("version": "8.0")"), FormatId(3800, CStr(u"8.0"))},
      {Replace(kPure, R"("method": "normal")", R"("method": "Normal")"), FormatId(3801, CStr(u"Normal"))},
      {Replace(kPure, "[1, 2, -3]", "[1, 2]"), FormatId(3802, 2)},
      {Replace(kPure, "[70, 90]", "[70]"), FormatId(3803, 1)},
      {Replace(kPure, R"("Psub": [0, 0])", R"("Psub": [0])"), FormatId(3804, CStr(u"Psub"))},
      {Replace(kPure, "[[0.95, 0.97]]", "[[0.95, 0.97], [0.9, 0.9]]"), FormatId(3805, 2)},
      {Replace(kPure, "[[0.95, 0.97]]", "[[0.95]]"), FormatId(3806, 1)},
      {Replace(kBlend, R"({"name": "Helium", "concentration": 90}, )", ""), FormatId(3807, 1)},
      {Replace(kBlend, R"("active": true,)", ""), CStr::CStrFromId(3808)},
      {Replace(kBlend, R"("Helium")", R"("Xenon")"), FormatId(3809, CStr(u"Xenon"))},
      {Replace(kPure, "[14, 500]", "[14, 10000]"), FormatId(3810, CStr(u"10000"))},
      {Replace(kPure, "[28, 9999]", "[28, 9998]"), CStr::CStrFromId(3811)},
      {Replace(kPure, "[28, 9999]", "[28.5, 9999]"), FormatId(3796, 0, CStr(u"int"))},
      {Replace(kPure, "[28, 9999]", "[1000, 9999]"), FormatId(3796, 0, CStr(u"int"))},
      {Replace(kPure, "[14, 500]", "14"), FormatId(3796, CStr(u"mass spectrum"), CStr(u"array"))},
      {Replace(kPure, R"("use Kalrez": false)", R"("use Kalrez": "no")"),
       FormatId(3796, CStr(u"use Kalrez"), CStr(u"bool"))},
      {Replace(kPure, R"("number of atoms": 2)", R"("number of atoms": 2.5)"),
       FormatId(3796, CStr(u"number of atoms"), CStr(u"int"))},
      {Replace(kPure, R"("Tcrit": 126.19)", R"("Tcrit": "hot")"), FormatId(3796, CStr(u"Tcrit"), CStr(u"double"))},
      {Replace(kBlend, R"({"name": "Helium", "concentration": 90})", "7"),
       FormatId(3796, CStr(u"composition"), CStr(u"object"))},
      {Replace(pureNoGrid, R"("vapor pressure")", R"("vapour pressure")"),
       FormatId(3796, CStr(u"vapor pressure"), CStr(u"object"))},
  };
  const SAdsorptiveData start = StartRecord();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    SAdsorptiveData record = StartRecord();
    EXPECT_EQ(Import(c.body, record).ToUtf8(), c.message.ToUtf8());
    // Some cases fail only at the compressibility, behind many valid fields, so nothing may reach
    // the caller's record until the whole body has passed.
    EXPECT_TRUE(record == start);
  }
}

TEST(FpiExchangeTest, ExportReadsBackInOrderAndImportsWhenSigned) {
  SAdsorptiveData record = StartRecord();
  ASSERT_EQ(Import(kPure, record).ToUtf8(), "");
  rapidjson::Document document;
  BuildFpiDocument(document, record, CStr(u"12/17/2026 08:00:00"), CStr(u"/data/N2.ADP"));
  std::string text = FpiDocumentText(document);
  EXPECT_NE(text.find("\r\n  \"name\": \"Nitrogen\""), std::string::npos);
  EXPECT_EQ(text.back(), '}');
  std::string script =
      "import json,sys\n"
      "d=json.loads(sys.argv[1])\n"
      "print(','.join(d.keys()))\n"
      "print(d['hard-sphere diameter'], d['pressure'], d['compressibility'])\n";
  // Python dictionaries keep the order of insertion, so the printed keys show the order in the
  // text.
  testsupport::ProgramResult keys = testsupport::RunProgram({testsupport::kSystemPython, "-c", script, text});
  ASSERT_EQ(keys.exitCode, 0);
  // The note is added by the export, and non-ideality is the value kept from StartRecord(). The
  // added table row must not appear: one pressure and one row come out, as they went in.
  EXPECT_EQ(keys.output,
            "name,mnemonic,version,note,correct FS,dosing,vapor pressure,molecular weight,cross-sectional area,"
            "hard-sphere diameter,thermal conductivity,MFC constant,mass spectrum,non-ideality,use Kalrez,"
            "number of atoms,specific heat capacity,Tcrit,Pcrit,Ttrip,Ptrip,temperature,Psat,Psub,"
            "surface tension,liquid molar volume,pressure,compressibility\n0.5 [760.0] [[0.95, 0.97]]\n");

  std::string body;
  for (char c : text)
    if (c != '\r') body.push_back(c);
  // The digest is taken over the LF text but put in front of the CRLF text, which works because
  // verification drops the carriage returns first.
  std::string signed_ = Sha3Base64(kFpiPrefix + body) + "\r\n" + text;
  std::string verified = VerifyFpiDigestText(signed_, kFpiPrefix);
  ASSERT_EQ(verified, body);
  SAdsorptiveData back = StartRecord();
  ASSERT_EQ(Import(verified, back).ToUtf8(), "");
  EXPECT_TRUE(back == record);

  rapidjson::Document blend;
  SAdsorptiveData mix = StartRecord();
  ASSERT_EQ(Import(kBlend, mix).ToUtf8(), "");
  // Components 0 and 2 are in use, with 5 % and 1 %. Together with the balance and active gases
  // they make the four entries expected below.
  mix.componentInUse = {1, 0, 1, 0};
  mix.componentConcentrations[0] = DActiveGasPctConc(5.0);
  mix.componentConcentrations[2] = DActiveGasPctConc(1.0);
  BuildFpiDocument(blend, mix, CStr(u"t"), CStr(u"p"));
  ASSERT_TRUE(blend["composition"].IsArray());
  EXPECT_EQ(blend["composition"].Size(), 4u);
  // The first entry is the balance gas, and its share is what the others leave: 100 - 10 - 5 - 1 =
  // 84, not the 90 that was imported.
  EXPECT_DOUBLE_EQ(blend["composition"][0]["concentration"].GetDouble(), 100 - 10 - 5 - 1);
}
