// The second-level pages an option page opens (plot options, tabular options, parameters), found again by
// a numeric key so that a second request shows the page already open. In a document container they are
// child containers of the page's container; elsewhere (the report options dialog) they are windows beside
// the page in its parent window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/win/WindowTypes.h"

class CContainer;
class CHVEditor;

class CKeyedPages {
 public:
  // Makes the page's editor under the window (the child container's, or the page's parent window).
  using Maker = std::function<CHVEditor*(platform::win::Hwnd parent)>;

  explicit CKeyedPages(CHVEditor& page) : m_page(page) {}
  // The pages still open go with the page that opened them: they edit its data and call it back.
  ~CKeyedPages();
  CKeyedPages(const CKeyedPages&) = delete;
  CKeyedPages& operator=(const CKeyedPages&) = delete;

  // Shows the page of the key when it is open; answers whether it was.
  bool Show(uint32_t key);
  // Shows the page of the key, or makes it and shows it; false when nothing could be made.
  bool ShowOrOpen(uint32_t key, const Maker& maker);
  // The open page of the key; null when none.
  CHVEditor* Find(uint32_t key) const;

 private:
  struct SOpen {
    CContainer* child = nullptr;  // compared, never followed once it may be gone
    platform::win::Hwnd childWindow{};
    CHVEditor* editor = nullptr;
    platform::win::Hwnd window{};
  };
  bool IsOpen(const SOpen& open) const;

  CHVEditor& m_page;
  std::map<uint32_t, SOpen> m_open;
};
