/*
 * Fills an adsorptive record from the JSON body of an exchange file. ImportFpiBody parses the
 * text, lets ReadFpiGas take the common members, and then chooses ReadFpiProperties or
 * ReadFpiBlend by the presence of a composition. The small readers check type and presence and
 * raise fpi_read_exception through Fail. ImportFpiBody catches it, restores the record and returns
 * the message, so an empty return means success.
 */
#include "gas/fpi/FpiReader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"

namespace {

constexpr double kSmallLengthFactor = 0.1;

// Does not return, so callers may use a value right after the check that guards it.
[[noreturn]] void Fail(uint32_t id) { throw fpi_read_exception(CStr::CStrFromId(id)); }
template <typename... Args>
[[noreturn]] void Fail(uint32_t id, const Args&... args) {
  throw fpi_read_exception(FormatId(id, args...));
}

CStr Key(const char* key) { return CStr::FromUtf8(key); }

// A missing member, or a parent that is no object, gives a shared null value. The type checks in
// the getters then reject it, so an absent key ends as a wrong-type error. The reference points
// into the document and is valid only as long as that lives.
const rapidjson::Value& Member(const rapidjson::Value& object, const char* key) {
  static const rapidjson::Value kNull;
  if (!object.IsObject()) return kNull;
  auto it = object.FindMember(key);
  return it == object.MemberEnd() ? kNull : it->value;
}

bool Has(const rapidjson::Value& object, const char* key) {
  return object.IsObject() && object.FindMember(key) != object.MemberEnd();
}

// One list serves both ways: with required set the first absent key fails, without it the first
// present key does.
void CheckMembers(const rapidjson::Value& object, std::initializer_list<const char*> keys, bool required) {
  for (const char* key : keys) {
    if (required && !Has(object, key)) Fail(3797, Key(key));
    if (!required && Has(object, key)) Fail(3798, Key(key));
  }
}

double GetNumber(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value& v = Member(object, key);
  if (!v.IsNumber()) Fail(3796, Key(key), CStr(u"double"));
  return v.GetDouble();
}

// The index must lie within the array; ReadFpiGas compares the size before it calls this.
double GetNumberAt(const rapidjson::Value& array, rapidjson::SizeType index) {
  const rapidjson::Value& v = array[index];
  if (!v.IsNumber()) Fail(3796, static_cast<int>(index), CStr(u"double"));
  return v.GetDouble();
}

const rapidjson::Value& GetArray(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value& v = Member(object, key);
  if (!v.IsArray()) Fail(3796, Key(key), CStr(u"array"));
  return v;
}

const rapidjson::Value& GetObject(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value& v = Member(object, key);
  if (!v.IsObject()) Fail(3796, Key(key), CStr(u"object"));
  return v;
}

CStr GetString(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value& v = Member(object, key);
  if (!v.IsString()) Fail(3796, Key(key), CStr(u"string"));
  // The length is passed along because a JSON string may contain a NUL character.
  return CStr::FromAnsi(std::string_view(v.GetString(), v.GetStringLength()));
}

uint16_t GetFlag(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value& v = Member(object, key);
  if (!v.IsBool()) Fail(3796, Key(key), CStr(u"bool"));
  return v.GetBool() ? 1 : 0;
}

// An integer element of a spectrum line within [low, high].
int GetLineInteger(const rapidjson::Value& line, rapidjson::SizeType index, int low, int high) {
  const rapidjson::Value& v = line[index];
  if (!v.IsInt()) Fail(3796, static_cast<int>(index), CStr(u"int"));
  int value = v.GetInt();
  // The two elements report differently: an intensity of 12000 is shown by value in message 3810,
  // while an m/z of 0 is reported as element 0 of the wrong type.
  if (value < low || value > high) {
    if (index == 1) Fail(3810, CStr::FromUtf8(std::to_string(value)));
    Fail(3796, static_cast<int>(index), CStr(u"int"));
  }
  return value;
}

}  // namespace

uint16_t ParseDosingMethod(const rapidjson::Value& object, const char* key) {
  CStr text = GetString(object, key);
  static const char16_t* const kMethods[] = {u"normal", u"from Psat", u"from sample port", u"vapor"};
  // The position in the list is the stored mode, so the order must not change: "from Psat" gives 1
  // and "vapor" gives 3. Other texts fail.
  for (uint16_t i = 0; i < 4; ++i)
    if (text == CStr(kMethods[i])) return i;
  Fail(3801, text);
}

// Reads the members that pure gases and blends share. Values go straight into the record, so a
// failure halfway leaves it partly changed until ImportFpiBody restores it.
void ReadFpiGas(const rapidjson::Value& root, SAdsorptiveData& record) {
  if (!root.IsObject()) Fail(3799);
  CheckMembers(root, {"name", "mnemonic", "version", "correct FS", "dosing"}, true);
  record.gasName = GetString(root, "name");
  record.mnemonic = GetString(root, "mnemonic");
  CStr version = GetString(root, "version");
  // The version must be the string "8"; a JSON number 8 already fails in GetString.
  if (!(version == CStr(u"8"))) Fail(3800, version);
  record.compressibility.SetCorrectFreeSpace(GetFlag(root, "correct FS"));
  const rapidjson::Value& dosing = GetObject(root, "dosing");
  CheckMembers(dosing, {"max pressure", "method"}, true);
  record.maxManifoldPressure = DManifoldPress(GetNumber(dosing, "max pressure"));
  record.dosingMode = ParseDosingMethod(dosing, "method");
  // The keys from here on are missing from the lists above but are still mandatory, since the
  // getters reject the null value.
  record.chargeFromInlet = GetFlag(dosing, "charge from inlet");
  record.purify = GetFlag(dosing, "purify");
  record.vaporTemperature = DVaporTemperature(GetNumber(dosing, "vapor source temp"));
  record.controlVaporTemperature = GetFlag(dosing, "control vapor temp");
  const rapidjson::Value& vapor = GetObject(root, "vapor pressure");
  record.vaporPressureRelation = GetFlag(vapor, "calculate");
  const rapidjson::Value& a = GetArray(vapor, "Antoine coefficients");
  // The exact size is checked first, as the element reads below rely on it.
  if (a.Size() != 3) Fail(3802, static_cast<int>(a.Size()));
  record.antoineA = DVaporParamA(GetNumberAt(a, 0));
  record.antoineB = DVaporParamB(GetNumberAt(a, 1));
  record.antoineC = DVaporParamC(GetNumberAt(a, 2));
  const rapidjson::Value& t = GetArray(vapor, "temp range");
  if (t.Size() != 2) Fail(3803, static_cast<int>(t.Size()));
  record.antoineLowTemperature = DKelvin2(GetNumberAt(t, 0));
  record.antoineHighTemperature = DKelvin2(GetNumberAt(t, 1));
}

// Reads what a pure gas has beyond the common members: physical constants, the spectrum and the
// compressibility table. Some members are checked but not stored.
void ReadFpiProperties(const rapidjson::Value& root, SAdsorptiveData& record) {
  CheckMembers(root,
               {"molecular weight", "cross-sectional area", "hard-sphere diameter", "thermal conductivity",
                "MFC constant", "mass spectrum"},
               true);
  record.molecularWeight = DAdsorbateMolWeight(GetNumber(root, "molecular weight"));
  record.crossSectionalArea = DAdsorbateCSArea(GetNumber(root, "cross-sectional area"));
  // Dividing by 0.1 scales the file's figure up tenfold: 0.364 is stored as about 3.64.
  record.hardSphereDiameter = GetNumber(root, "hard-sphere diameter") / kSmallLengthFactor;
  record.thermalConductivity = DThermalConductivity(GetNumber(root, "thermal conductivity"));
  record.mfcGasConstant = DMFCGasConstant(GetNumber(root, "MFC constant"));
  record.blend = 0;
  // Cleared first, because the loop appends and the record may already hold another gas's peaks.
  record.spectrumMasses.clear();
  record.spectrumIntensities.clear();
  bool normalised = false;
  for (const rapidjson::Value& line : GetArray(root, "mass spectrum").GetArray()) {
    if (!line.IsArray() || line.Size() < 2) Fail(3796, CStr(u"mass spectrum"), CStr(u"array"));
    // Element 1 is read before element 0, so a line with both out of range reports the intensity.
    int intensity = GetLineInteger(line, 1, 0, 9999);
    int mz = GetLineInteger(line, 0, 1, 999);
    normalised = normalised || intensity == 9999;
    record.spectrumMasses.emplace_back(static_cast<unsigned short>(mz));
    record.spectrumIntensities.emplace_back(static_cast<unsigned short>(intensity));
  }
  // At least one peak must reach 9999, the top of the allowed range; an empty spectrum therefore
  // fails too.
  if (!normalised) Fail(3811);
  // Optional: without the key the record keeps its present value.
  if (Has(root, "non-ideality")) record.nonIdeality = DNonIdeality(GetNumber(root, "non-ideality"));
  CheckMembers(root, {"use Kalrez", "number of atoms", "specific heat capacity"}, true);
  if (!Member(root, "use Kalrez").IsBool()) Fail(3796, CStr(u"use Kalrez"), CStr(u"bool"));
  if (!Member(root, "number of atoms").IsInt()) Fail(3796, CStr(u"number of atoms"), CStr(u"int"));
  // Called for its check; the number itself is dropped.
  GetNumber(root, "specific heat capacity");
  if (Has(root, "compressibility")) {
    CheckMembers(root,
                 {"Tcrit", "Pcrit", "Ttrip", "Ptrip", "temperature", "Psat", "Psub", "surface tension",
                  "liquid molar volume", "pressure"},
                 true);
    for (const char* key : {"Tcrit", "Pcrit", "Ttrip", "Ptrip"}) GetNumber(root, key);
    // The temperature count sets the length of the four property arrays and of each
    // compressibility row; the pressure count sets the number of rows. With 3 temperatures and 2
    // pressures the table needs 2 rows of 3.
    rapidjson::SizeType temperatures = GetArray(root, "temperature").Size();
    for (const char* key : {"Psat", "Psub", "surface tension", "liquid molar volume"})
      if (GetArray(root, key).Size() != temperatures) Fail(3804, Key(key));
    rapidjson::SizeType pressures = GetArray(root, "pressure").Size();
    const rapidjson::Value& rows = GetArray(root, "compressibility");
    if (rows.Size() != pressures) Fail(3805, static_cast<int>(rows.Size()));
    for (rapidjson::SizeType r = 0; r < rows.Size(); ++r) {
      if (!rows[r].IsArray()) Fail(3796, static_cast<int>(r), CStr(u"array"));
      // The row is reported counting from 1.
      if (rows[r].Size() != temperatures) Fail(3806, static_cast<int>(r + 1));
    }
  }
  // Runs without a compressibility member as well; the size checks above come first so that their
  // more exact messages win.
  if (!record.compressibility.GetTable().ReadJson(root)) Fail(3796, CStr(u"compressibility"), CStr(u"double"));
}

// Reads a blend's composition. The first two components are the active and the balance gas in
// either order, and the rest fill the record's component slots. Each named gas must pass
// hasGasFile.
void ReadFpiBlend(const rapidjson::Value& root, SAdsorptiveData& record, const FpiGasFileCheck& hasGasFile) {
  // A blend may not carry the members of a pure gas.
  CheckMembers(root,
               {"molecular weight", "cross-sectional area", "hard-sphere diameter", "thermal conductivity",
                "MFC constant", "mass spectrum"},
               false);
  CheckMembers(root, {"mass spectrum", "compressibility"}, false);
  CheckMembers(root,
               {"Tcrit", "Pcrit", "Ttrip", "Ptrip", "temperature", "Psat", "Psub", "surface tension",
                "liquid molar volume", "pressure"},
               false);
  record.blend = 1;
  const rapidjson::Value& components = GetArray(root, "composition");
  rapidjson::SizeType count = components.Size();
  // Six is the active and balance pair plus four slots: component 5 goes to slot 3.
  if (count < 2 || count > 6) Fail(3807, static_cast<int>(count));
  for (const rapidjson::Value& component : components.GetArray())
    if (!component.IsObject()) Fail(3796, CStr(u"composition"), CStr(u"object"));
  // Starts at count, meaning none found, and the loop stops at the first component flagged active.
  // As count is at least 2, the test for more than 1 below catches both a missing flag and one set
  // too late in the list.
  rapidjson::SizeType active = count;
  for (rapidjson::SizeType i = 0; i < count && active == count; ++i)
    if (Has(components[i], "active") && GetFlag(components[i], "active") != 0) active = i;
  if (active > 1) Fail(3808);
  // The balance gas is whichever of the first two is not active; its name alone is read.
  const rapidjson::Value& balance = components[active == 0 ? 1 : 0];
  record.balanceGasName = GetString(balance, "name");
  record.activeGasName = GetString(components[active], "name");
  record.activeGasConcentration = DActiveGasPctConc(GetNumber(components[active], "concentration"));
  auto check = [&](const CStr& name) {
    // Without a callback the check fails, so a blend cannot be imported.
    if (!hasGasFile || !hasGasFile(name)) Fail(3809, name);
  };
  check(record.balanceGasName);
  check(record.activeGasName);
  // Slots used by an earlier blend must be switched off, as the loop below sets only those the
  // file fills.
  for (uint16_t& inUse : record.componentInUse) inUse = 0;
  for (rapidjson::SizeType i = 2; i < count; ++i) {
    size_t slot = i - 2;
    record.componentInUse[slot] = 1;
    record.componentNames[slot] = GetString(components[i], "name");
    record.componentConcentrations[slot] = DActiveGasPctConc(GetNumber(components[i], "concentration"));
    check(record.componentNames[slot]);
  }
}

CStr ImportFpiBody(const std::string& body, const CStr& fileName, SAdsorptiveData& record, bool readBlend,
                   const FpiGasFileCheck& hasGasFile) {
  rapidjson::Document document;
  document.Parse(body.c_str(), body.size());
  // A syntax error returns before the record is touched.
  if (document.HasParseError())
    return FormatId(3795, fileName, CStr::FromUtf8(rapidjson::GetParseError_En(document.GetParseError())),
                    static_cast<int>(document.GetErrorOffset()));
  // The readers write into the record itself, so its former state is kept for a failure.
  SAdsorptiveData snapshot(record);
  snapshot.mfcGasConstant = record.mfcGasConstant;
  try {
    ReadFpiGas(document, record);
    // With readBlend false, a file that has a composition still succeeds but fills only the common
    // members.
    if (!Has(document, "composition")) {
      ReadFpiProperties(document, record);
    } else if (readBlend) {
      ReadFpiBlend(document, record, hasGasFile);
    }
  } catch (const fpi_read_exception& failure) {
    // The constant is carried over separately, as when the snapshot was taken, so that restoring
    // it does not depend on how the record's assignment treats it.
    DMFCGasConstant constant = snapshot.mfcGasConstant;
    record = snapshot;
    record.mfcGasConstant = constant;
    return failure.GetMessage();
  }
  // Reached only on success, so a failed import keeps the former text.
  record.compressibilityText = fileName;
  return CStr();
}
