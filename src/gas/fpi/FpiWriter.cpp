/*
 * Turns an adsorptive record into JSON text and puts it in a file. ExportFpiFile drives the path:
 * BuildFpiDocument fills a rapidjson document, FpiDocumentText makes the text, and that text
 * replaces the file. WriteFpiGas has to run before the other writers, because it makes the root an
 * empty object and they append to it. Copied strings, arrays and members take their memory from
 * the document's allocator.
 */
#include "gas/fpi/FpiWriter.h"

#include <cerrno>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "platform/os/files/ReplaceFile.h"

namespace {

// Scales the hard-sphere diameter on its way out: a record value of 3.6 is written as 0.36.
constexpr double kSmallLengthFactor = 0.1;

// Copies the characters into the document, so the value outlives its source; the note's text, for
// one, is a temporary. A null from GetAnsi becomes an empty string, since rapidjson does not
// accept null.
rapidjson::Value Text(const CStr& text, rapidjson::Document& document) {
  const char* ansi = text.GetAnsi();
  return rapidjson::Value(ansi ? ansi : "", document.GetAllocator());
}

// The key is stored as a pointer and not copied, so it has to outlive the document; the callers
// here pass literals.
template <typename T>
void Add(rapidjson::Value& object, const char* key, T&& value, rapidjson::Document& document) {
  object.AddMember(rapidjson::StringRef(key), rapidjson::Value(std::forward<T>(value)), document.GetAllocator());
}

rapidjson::Value Numbers(std::initializer_list<double> values, rapidjson::Document& document) {
  rapidjson::Value array(rapidjson::kArrayType);
  for (double v : values) array.PushBack(v, document.GetAllocator());
  return array;
}

// Method 2 gives "from sample port"; 4 or more gives an empty text in place of a read past the
// table. The texts are static, so WriteFpiGas can refer to them without a copy.
const char* DosingText(uint16_t method) {
  static const char* const kMethods[] = {"normal", "from Psat", "from sample port", "vapor"};
  return method < 4 ? kMethods[method] : "";
}

}  // namespace

void WriteFpiGas(rapidjson::Document& document, const SAdsorptiveData& r, const CStr& timeText,
                 const CStr& sourcePath) {
  document.SetObject();
  auto& alloc = document.GetAllocator();
  document.AddMember("name", Text(r.gasName, document), alloc);
  document.AddMember("mnemonic", Text(r.mnemonic, document), alloc);
  document.AddMember("version", "8", alloc);
  document.AddMember("note", Text(FormatStr(CStr(u"Saved %1% from %2%"), timeText, sourcePath), document), alloc);
  Add(document, "correct FS", r.compressibility.IsCorrectFreeSpaceSet(), document);
  rapidjson::Value dosing(rapidjson::kObjectType);
  Add(dosing, "max pressure", r.maxManifoldPressure.GetValue(), document);
  dosing.AddMember("method", rapidjson::StringRef(DosingText(r.dosingMode)), alloc);
  Add(dosing, "charge from inlet", r.chargeFromInlet != 0, document);
  Add(dosing, "purify", r.purify != 0, document);
  Add(dosing, "vapor source temp", r.vaporTemperature.GetValue(), document);
  Add(dosing, "control vapor temp", r.controlVaporTemperature != 0, document);
  // AddMember moves the value and leaves the local one null, so the object must be complete by
  // now.
  document.AddMember("dosing", dosing, alloc);
  rapidjson::Value vapor(rapidjson::kObjectType);
  Add(vapor, "calculate", r.vaporPressureRelation != 0, document);
  vapor.AddMember("Antoine coefficients",
                  Numbers({r.antoineA.GetValue(), r.antoineB.GetValue(), r.antoineC.GetValue()}, document), alloc);
  vapor.AddMember("temp range",
                  Numbers({r.antoineLowTemperature.GetValue(), r.antoineHighTemperature.GetValue()}, document), alloc);
  document.AddMember("vapor pressure", vapor, alloc);
}

void WriteFpiProperties(rapidjson::Document& document, const SAdsorptiveData& r) {
  auto& alloc = document.GetAllocator();
  Add(document, "molecular weight", r.molecularWeight.GetValue(), document);
  Add(document, "cross-sectional area", r.crossSectionalArea.GetValue(), document);
  Add(document, "hard-sphere diameter", r.hardSphereDiameter * kSmallLengthFactor, document);
  Add(document, "thermal conductivity", r.thermalConductivity.GetValue(), document);
  Add(document, "MFC constant", r.mfcGasConstant.GetValue(), document);
  rapidjson::Value spectrum(rapidjson::kArrayType);
  // Stops at the shorter array, so each line has both a mass and an intensity. The casts drop the
  // fraction: 27.9 is written as 27.
  for (size_t i = 0; i < r.spectrumMasses.size() && i < r.spectrumIntensities.size(); ++i) {
    rapidjson::Value line(rapidjson::kArrayType);
    line.PushBack(static_cast<int>(r.spectrumMasses[i].GetValue()), alloc);
    line.PushBack(static_cast<int>(r.spectrumIntensities[i].GetValue()), alloc);
    spectrum.PushBack(line, alloc);
  }
  document.AddMember("mass spectrum", spectrum, alloc);
  Add(document, "non-ideality", r.nonIdeality.GetValue(), document);
  r.compressibility.GetTable().WriteJson(document, alloc);
}

void MakeFpiComponent(rapidjson::Value& component, rapidjson::Document& document, const CStr& name, bool active,
                      double concentration) {
  // Starts a fresh object, which lets the caller use one value again after PushBack has moved its
  // contents away.
  component.SetObject();
  component.AddMember("name", Text(name, document), document.GetAllocator());
  Add(component, "active", active, document);
  Add(component, "concentration", concentration, document);
}

void WriteFpiComposition(rapidjson::Document& document, const SAdsorptiveData& r) {
  auto& alloc = document.GetAllocator();
  // The balance gas gets what the others leave of 100: an active gas at 30 and components in use
  // at 10 and 5 leave 55. Components not in use are skipped here and in the array below alike.
  double balance = 100.0 - r.activeGasConcentration.GetValue();
  for (size_t i = 0; i < r.componentInUse.size(); ++i)
    if (r.componentInUse[i] != 0) balance -= r.componentConcentrations[i].GetValue();
  rapidjson::Value composition(rapidjson::kArrayType);
  rapidjson::Value component;
  // The array order is balance gas, active gas, then the components in use; just the second is
  // marked active.
  MakeFpiComponent(component, document, r.balanceGasName, false, balance);
  composition.PushBack(component, alloc);
  MakeFpiComponent(component, document, r.activeGasName, true, r.activeGasConcentration.GetValue());
  composition.PushBack(component, alloc);
  for (size_t i = 0; i < r.componentInUse.size(); ++i) {
    if (r.componentInUse[i] == 0) continue;
    MakeFpiComponent(component, document, r.componentNames[i], false, r.componentConcentrations[i].GetValue());
    composition.PushBack(component, alloc);
  }
  document.AddMember("composition", composition, alloc);
}

void BuildFpiDocument(rapidjson::Document& document, const SAdsorptiveData& record, const CStr& timeText,
                      const CStr& sourcePath) {
  WriteFpiGas(document, record, timeText, sourcePath);
  if (record.blend != 0) {
    WriteFpiComposition(document, record);
  } else {
    WriteFpiProperties(document, record);
  }
}

std::string FpiDocumentText(const rapidjson::Document& document) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  // The writer refuses a value that is not a finite number: JSON has no form for it.
  if (!document.Accept(writer)) return std::string();
  std::string text;
  // This finds the line ends of the layout and no others: the writer escapes control characters
  // inside strings, so a line feed or NUL in a name neither gains a CR nor ends the loop early.
  for (const char* c = buffer.GetString(); *c; ++c) {
    if (*c == '\n') text.push_back('\r');
    text.push_back(*c);
  }
  return text;
}

int ExportFpiFile(const std::string& path, const SAdsorptiveData& record, const CStr& timeText,
                  const CStr& sourcePath) {
  if (record.compressibility.GetTable().IsTableEmpty()) return 0;
  rapidjson::Document document;
  BuildFpiDocument(document, record, timeText, sourcePath);
  const std::string text = FpiDocumentText(document);
  // Even an object without members gives braces, so an empty text means that the writer refused a
  // value. Checking here leaves an existing file as it was.
  if (text.empty()) return EDOM;
  return platform::WriteFileReplacing(path, text);
}
