// The short sub-editors that the simple sample editors take from the analysis conditions, the degas step
// table and the report options, installed as the samples' novice sub-editor makers at start-up.
#pragma once

void InstallNoviceSubEditors();
