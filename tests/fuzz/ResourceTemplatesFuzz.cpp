// libFuzzer target: arbitrary bytes as a dialog file and as a menu file of the resource module, as a
// style text, and as the string tables of a resource folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"

namespace res = platform::resources;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::AddSeed("dialog.xml", R"(<dialogs>
  <dialog id="1385" caption="Balance" rect="0,0,186,96" style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
    <font face="MS Shell Dlg 2" size="8" weight="400" italic="false"/>
    <control id="100" class="Button" style="BS_AUTORADIOBUTTON|WS_GROUP|NOT WS_TABSTOP" rect="7,7,80,10"
             caption="&amp;Option" exStyle="0x200"/>
    <control id="-1" class="Static" rect="7,20,80,10" caption="Label"/>
  </dialog>
</dialogs>)");
  NFuzz::AddSeed("menu.xml", R"(<menus>
  <menu id="128">
    <popup caption="&amp;File"><item id="1105" caption="&amp;Balance..." grayed="false" checked="true"/>
      <separator/><popup caption="Recent"><item id="1400" caption="a.smp"/></popup></popup>
    <item id="57601" caption="Top"/>
  </menu>
</menus>)");
  NFuzz::AddSeed("strings.tsv", "# shell\n5533\tToo few pressures\\nfor %1\r\n7\tx\n7\ty\n-1\tminus\n 8\tspace\n9\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = NFuzz::WriteTempFile("templates.xml", data, size);
  std::vector<res::ResourceProblem> problems;
  std::vector<std::pair<uint32_t, res::DialogTemplate>> dialogs;
  res::ParseDialogFile(path, dialogs, problems);
  std::vector<std::pair<uint32_t, res::MenuTemplate>> menus;
  res::ParseMenuFile(path, menus, problems);
  for (const res::ResourceProblem& p : problems) p.Text();
  uint32_t style = 0;
  res::ParseStyle(std::string_view(reinterpret_cast<const char*>(data), size), style);
  // The same bytes as two string tables: an id of both is defined twice.
  std::filesystem::create_directories(NFuzz::TempDir() / "strings");
  NFuzz::WriteTempFile("strings/a.tsv", data, size);
  NFuzz::WriteTempFile("strings/b.tsv", data, size);
  res::LoadFolder(NFuzz::TempDir().string());
  for (const std::string& p : res::StringProblems()) (void)p.size();
  (void)res::String(7);
  return 0;
}
