// The engine's state behind one page window: its page, the host callback, element timers,
// posted events, and the delivery of events to element and window handlers.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/htmlayout/HtmlayoutApi.h"
#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Page.h"

namespace htmlayout {

// A handle from a caller, checked: null when it names no live element.
hl::Node* NodeOf(HELEMENT he);
inline HELEMENT H(hl::Node* n) { return static_cast<HELEMENT>(n); }

class PageWindow : public hl::PageHost {
 public:
  // Windows of the engine's class (also when superclassed) get their state with their first
  // message; other windows have none.
  static PageWindow* FromHwnd(HWND hwnd);
  static PageWindow* Ensure(HWND hwnd);
  // The state goes with the window; while events are being delivered it waits for them.
  static void Destroy(HWND hwnd);
  // The window whose page holds the element, or null for a detached element.
  static PageWindow* Of(hl::Node* n);

  explicit PageWindow(HWND hwnd);
  ~PageWindow();

  HWND hwnd() const { return hwnd_; }
  hl::Page& page() { return page_; }
  // The page laid out at the window's client width (redone only after changes).
  const hl::Layout& LaidOut();
  void SetCallback(LPHTMLAYOUT_NOTIFY cb, LPVOID param) {
    callback_ = cb;
    callbackParam_ = param;
  }

  bool LoadBytes(const BYTE* bytes, size_t length);
  // An answer to HLN_LOAD_DATA (during the notification) or data arriving later.
  bool DataReady(const std::u16string& uri, const BYTE* data, DWORD length);

  // Events. Each returns whether a handler handled it.
  bool SendBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason);
  void PostBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason);
  bool SendMouse(hl::Node* target, UINT cmd, UINT buttons, UINT altState, POINT pos);
  bool SendKey(hl::Node* target, UINT cmd, UINT keyCode, UINT altState);
  // Moves the focus: the old element gets FOCUS_LOST, the new one FOCUS_GOT.
  void MoveFocus(hl::Node* to, bool byMouse);

  void SetCapture(hl::Node* n);
  void ReleaseCapture();
  void SetTimer(hl::Node* n, UINT ms);

  // Adds a handler to an element and tells it (BEHAVIOR_ATTACH); mask 0 asks the handler.
  static void AttachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag, UINT mask);
  static bool DetachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag);

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled);

  // hl::PageHost
  bool LoadData(const std::string& url, hl::DataType type, std::string& bytes) override;
  void AttachBehavior(hl::Node* element, const std::string& name) override;
  void DocumentComplete() override;

 private:
  LRESULT Notify(NMHDR* nm);
  NMHDR Header(UINT code) const;
  void OnTimer(UINT_PTR id);
  void RunPostedEvents();
  void DetachAllHandlers();
  // Keeps the state alive while handlers run (a handler may destroy the window).
  class Busy;
  int busy_ = 0;
  bool doomed_ = false;

  HWND hwnd_;
  hl::Page page_;
  hl::Layout layout_;
  LPHTMLAYOUT_NOTIFY callback_ = nullptr;
  LPVOID callbackParam_ = nullptr;
  // The request HLN_LOAD_DATA is asking about while the host answers.
  struct Pending {
    std::u16string uri;
    bool answered = false;
    std::string bytes;
  };
  Pending* pending_ = nullptr;
  std::map<UINT_PTR, uint32_t> timers_;  // timer id -> element uid
  struct Posted {
    uint32_t target, source;
    UINT code;
    UINT_PTR reason;
  };
  std::vector<Posted> posted_;
};

}  // namespace htmlayout
