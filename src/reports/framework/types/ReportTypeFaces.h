// The editor faces of the report types, kept by report-type id: the options page, the modal options
// dialog and the interactive window. The editor layer installs a type's faces; a type without an
// installed face makes no page and answers false for the other two.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/WindowTypes.h"

class CContainer;
class CHVEditor;
class CReportType;
class CWnd;
class GADList;

// What the interactive window of a type is opened with.
struct SInteractiveEditorArgs {
  CWnd* parent = nullptr;
  const GADList* list = nullptr;
  int entry = 0;
  // The container whose page the window is, the run's data sets (shared with the window) and the
  // sample's isotherm report type, which draws the range graph.
  CContainer* container = nullptr;
  std::shared_ptr<GADList> dataSets;
  CReportType* isotherm = nullptr;
};

// The options page as a child of the window (owned by its window); null when none is made.
using AddEditors = std::function<CHVEditor*(CReportType& type, platform::win::Hwnd parent)>;
// The modal options dialog; true when the user confirms.
using EditOptionsDialog = std::function<bool(CReportType& type, CWnd* parent)>;
// The interactive window; true when it was opened.
using OpenInteractiveEditor = std::function<bool(CReportType& type, const SInteractiveEditorArgs& args)>;

struct SReportTypeFaces {
  AddEditors page;
  EditOptionsDialog dialog;
  OpenInteractiveEditor window;
};

// Installing again replaces the type's faces; removing leaves the type without any.
void InstallReportTypeFaces(int reportTypeId, SReportTypeFaces faces);
void RemoveReportTypeFaces(int reportTypeId);
// The installed faces of the id; null when none were installed.
const SReportTypeFaces* FindReportTypeFaces(int reportTypeId);
