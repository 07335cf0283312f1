// The grid page of the heat-of-adsorption editor: one row per isotherm of the set, its name and its
// temperature in the user's temperature unit.
#pragma once

#include <functional>

#include "ui/lists/GridField.h"

namespace NGasNotebook {

class CIsothermSet;

class CIsothermGrid : public CHVGridSubEditor {
 public:
  // Told of the isotherm index the user selects; may be empty.
  using Listener = std::function<void(int index)>;

  CIsothermGrid(CHVEditorBase* owner, Listener listener, int gridId, CIsothermSet& set);

  void FillGrid() override;
  void OnGridSelectionChanged() override;
  // Builds the columns and fills the rows again (after a unit change).
  void SetUpAgain();
  // The data row of the focus cell; -1 when no cell has the focus.
  int GetCurrentRow() const;

 private:
  void FillRows();

  Listener m_listener;
  CIsothermSet& m_set;
};

}  // namespace NGasNotebook
