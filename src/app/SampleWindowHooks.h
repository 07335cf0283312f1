// The main frame's document windows as the samples of an analysis reach them.
#pragma once

class CMainFrame;

// The frame's windows of a file and its new-document command serve the samples list and its sub-editor;
// the frame must outlive them (none: the hooks are removed).
void InstallSampleWindowHooks(CMainFrame* frame);
