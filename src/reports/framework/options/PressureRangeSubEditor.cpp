#include "reports/framework/options/PressureRangeSubEditor.h"

#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "reports/framework/options/PressureRange.h"

namespace {

CHVNumericEditField<double>* AddBound(CSubEditor& group, const STypedNumberDef<double>& definition, int id, int unitId,
                                      double* bound) {
  auto field = std::make_unique<CHVNumericEditField<double>>(
      id, bound, definition.fieldFormat.width, definition.fieldFormat.decimals, 0, unitId, definition.units);
  field->SetLimits(0.0, definition.maximum);
  return group.Add(std::move(field));
}

}  // namespace

CPressureRangeSubEditor::CPressureRangeSubEditor(CPressureRange& range, CHVEditorBase* owner, int startId,
                                                 int startUnitId, int endId, int endUnitId)
    : CSubEditor(owner), m_range(&range) {
  const STypedNumberDef<double>& definition =
      range.IsRelative() ? DPressureRel::Definition() : DPressureAbsFull::Definition();
  m_start = AddBound(*this, definition, startId, startUnitId, &m_range->m_start);
  m_end = AddBound(*this, definition, endId, endUnitId, &m_range->m_end);
  new CHVMinMaxSubEditor<double>(owner, m_start, m_end, 0.0);  // owned by the owner
}

CPressureRangeSubEditor* AddPressureRangeSubEditor(CPressureRange& range, CHVEditorBase* owner, int startId,
                                                   int startUnitId, int endId, int endUnitId) {
  return new CPressureRangeSubEditor(range, owner, startId, startUnitId, endId, endUnitId);  // owned by the owner
}
