// The observer pair of the report model: data objects (pages, items) keep the views that watch them
// and tell them what changed with a small change code.
#pragma once

#include <set>
#include <vector>

// Change codes sent to views.
enum EChangeCode : int {
  kChangeContent = 0,    // content changed; also an item added to a page
  kChangeMoved = 1,      // MoveTo
  kChangeResized = 2,    // SetSize
  kChangeRectSet = 3,    // SetRect
  kChangePlacement = 4,  // ResetPlacement, AnchorTo
  kChangeRebuild = 5,    // never sent by the data; a page view passes it on to its item views
};

template <typename T>
class TUpdateViewBase;

template <typename T>
class TUpdateDataBase {
 public:
  using TView = TUpdateViewBase<T>;

  TUpdateDataBase() = default;
  TUpdateDataBase(const TUpdateDataBase&) = delete;
  TUpdateDataBase& operator=(const TUpdateDataBase&) = delete;
  // Detaches every view (its data pointer is cleared), so views outlive their data safely.
  virtual ~TUpdateDataBase() {
    while (!m_views.empty()) {
      TView* view = *m_views.begin();
      m_views.erase(m_views.begin());
      view->m_data = nullptr;
    }
    m_pending.clear();
  }

  // Calls OnDataChanged(code) on every view in set order. The walk goes over a copy of the set, so a
  // view may attach or detach views (itself included) from its notification; a view that has left
  // the set before its turn is not called.
  void NotifyViews(int code) {
    m_pending.insert(code);
    const std::vector<TView*> snapshot(m_views.begin(), m_views.end());
    for (TView* view : snapshot)
      if (m_views.count(view) != 0) view->OnDataChanged(code);
    m_pending.erase(code);
  }

  const std::set<TView*>& GetViews() const { return m_views; }
  bool HasView(const TView* view) const { return m_views.count(const_cast<TView*>(view)) != 0; }

 private:
  friend class TUpdateViewBase<T>;

  std::set<TView*> m_views;
  std::set<int> m_pending;
};

template <typename T>
class TUpdateViewBase {
 public:
  TUpdateViewBase() = default;
  TUpdateViewBase(const TUpdateViewBase&) = delete;
  TUpdateViewBase& operator=(const TUpdateViewBase&) = delete;
  virtual ~TUpdateViewBase() { TUpdateViewBase::Detach(); }

  virtual void OnDataChanged(int code) = 0;
  // Leaves the data watched so far, then registers with the new data (none for null).
  virtual void Attach(T* data) {
    TUpdateViewBase::Detach();
    if (!data) return;
    static_cast<TUpdateDataBase<T>*>(data)->m_views.insert(this);
    m_data = data;
  }
  virtual void Detach() {
    if (!m_data) return;
    static_cast<TUpdateDataBase<T>*>(m_data)->m_views.erase(this);
    m_data = nullptr;
  }

  T* GetData() const { return m_data; }

 private:
  friend class TUpdateDataBase<T>;

  T* m_data = nullptr;
};
