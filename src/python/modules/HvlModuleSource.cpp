/*
 * Assembles Python module sources from fixed texts, with the base text placed ahead of those that
 * follow it.
 */
#include "python/modules/HvlModuleSource.h"

#include <initializer_list>

#include "python/modules/ModuleTexts.h"

namespace {

std::string Join(std::initializer_list<std::string_view> texts) {
  std::string source;
  // Nothing is put between the texts, so each must bring its own closing line end.
  for (std::string_view text : texts) source.append(text);
  return source;
}

}  // namespace

std::string BuildHvlModuleSource() {
  return Join({kHvlBaseText, kHvlSampleInfoText, kHvlGasAdsText, kHvlChemText, kHvlDynChemText, kHvlMercuryText,
               kHvlParticleSizingText, kHvlPycnometryText, kHvlSampleControlText});
}

std::string BuildHvlServiceTestModuleSource() { return Join({kHvlBaseText, kHvlServiceTestText}); }

// Returned as a view without copying, unlike the joined sources.
std::string_view HvlSimpleModuleSource() { return kHvlSimpleText; }
