// The face through which a sample fills the dictionary that user-defined reports receive: the
// embedded-Python layer implements it over its dictionary object. Texts are in the narrow code page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSampleDictionary {
 public:
  virtual ~CSampleDictionary() = default;
  virtual void SetText(const char* key, const std::string& narrowText) = 0;
  virtual void SetFloat(const char* key, double value) = 0;
  virtual void SetInt(const char* key, int64_t value) = 0;
  virtual void SetFloatList(const char* key, const std::vector<double>& values) = 0;
};

class CGasAdsSample;

// The isotherm of a sample for the dictionary: relative pressure, absolute pressure and quantity
// adsorbed of each adsorption point. Installed by the reduction; false when it cannot be made.
struct SIsothermLists {
  std::vector<double> relativePressure;
  std::vector<double> absolutePressure;
  std::vector<double> quantityAdsorbed;
};
