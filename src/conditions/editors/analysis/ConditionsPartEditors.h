// Editors of analysis-conditions parts that other pages provide (the pressure options, the free-space
// options and the Po and temperature editors). The conditions editors open them through the maker
// installed at start-up; without one those buttons open nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/WindowSystem.h"

class CFileSpec;
class CGasAdsAnalysisCond;
class CHVEditor;

enum class EConditionsPart { PressureOptions, FreeSpace, PoAndTemperature, SeparatePoAndTemperature };

// Makes the part's editor on the template in the parent window (the child container's frame); null
// when it made none. The flag is the conditions' absolute-pressure flag.
using ConditionsPartEditorMaker =
    std::function<CHVEditor*(EConditionsPart part, uint32_t templateId, CGasAdsAnalysisCond& conditions,
                             platform::win::Hwnd parent, const CFileSpec& file, bool absolute)>;
// Hands a changed absolute-pressure flag to an open editor the maker made.
using ConditionsPartFlagSetter = std::function<void(EConditionsPart part, CHVEditor& editor, bool absolute)>;

void SetConditionsPartEditorMaker(ConditionsPartEditorMaker maker, ConditionsPartFlagSetter setter = {});
CHVEditor* MakeConditionsPartEditor(EConditionsPart part, uint32_t templateId, CGasAdsAnalysisCond& conditions,
                                    platform::win::Hwnd parent, const CFileSpec& file, bool absolute);
void SetConditionsPartEditorFlag(EConditionsPart part, CHVEditor& editor, bool absolute);
// The installed maker and setter, so that an installer can hand the parts it does not make on.
ConditionsPartEditorMaker GetConditionsPartEditorMaker();
ConditionsPartFlagSetter GetConditionsPartFlagSetter();
