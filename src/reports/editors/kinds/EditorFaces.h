// Installs the option faces of the report types this layer edits in the face table of the report types.
#pragma once

void InstallReportEditorFaces();
