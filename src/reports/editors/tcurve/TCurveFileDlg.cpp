/*
 * Makes the dialog both owner and host of its grid, which must be created before m_files because
 * that binds to it.
 */
#include "reports/editors/tcurve/TCurveFileDlg.h"

#include "calc/UserDefinedEquation.h"

CTCurveFileDlg::CTCurveFileDlg(CHVEditor* owner, UserDefinedEquation& equation)
    : CInteractiveModalDialog(owner, CTCurveFileEditor::kTemplateId, &equation),
      m_grid(new CTCurveGrid(*this, *this, equation)),
      m_files(*this, *m_grid, equation) {}
