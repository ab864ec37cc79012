#include "outside/htmlayout/PageWindow.h"

#include <algorithm>
#include <unordered_map>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/core/Utf.h"

namespace htmlayout {

namespace {

std::unordered_map<HWND, PageWindow*>& Windows() {
  static auto* m = new std::unordered_map<HWND, PageWindow*>;
  return *m;
}

UINT PostedEventMessage() {
  static const UINT msg = RegisterWindowMessageA("FelbixPagePostedEvent");
  return msg;
}

// Element timers use ids above this, so they never meet the host's own timers.
constexpr UINT_PTR kTimerBase = 0x48540000;

BOOL Invoke(const hl::HandlerEntry& h, HELEMENT he, UINT group, void* params) {
  auto proc = reinterpret_cast<LPELEMENT_EVENT_PROC>(h.proc);
  return proc ? proc(h.tag, he, group, params) : FALSE;
}

}  // namespace

hl::Node* NodeOf(HELEMENT he) {
  if (!hl::Node::IsLive(he)) return nullptr;
  auto* n = static_cast<hl::Node*>(he);
  return n->IsElement() ? n : nullptr;
}

PageWindow* PageWindow::FromHwnd(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second;
}

PageWindow* PageWindow::Ensure(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (PageWindow* w = FromHwnd(hwnd)) return w;
  auto* w = new PageWindow(hwnd);
  Windows()[hwnd] = w;
  return w;
}

void PageWindow::Destroy(HWND hwnd) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end()) return;
  PageWindow* w = it->second;
  Windows().erase(it);
  if (w->busy_ > 0)
    w->doomed_ = true;
  else
    delete w;
}

class PageWindow::Busy {
 public:
  explicit Busy(PageWindow* w) : w_(w) { ++w_->busy_; }
  ~Busy() {
    if (--w_->busy_ == 0 && w_->doomed_) delete w_;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  PageWindow* w_;
};

PageWindow* PageWindow::Of(hl::Node* n) {
  if (!n) return nullptr;
  hl::Page* p = n->OwnerPage();
  if (!p) return nullptr;
  for (auto& [hwnd, w] : Windows()) {
    if (&w->page_ == p) return w;
  }
  return nullptr;
}

PageWindow::PageWindow(HWND hwnd) : hwnd_(hwnd), page_(this) {}

PageWindow::~PageWindow() {
  for (auto& [id, uid] : timers_) KillTimer(hwnd_, id);
  DetachAllHandlers();
}

void PageWindow::DetachAllHandlers() {
  // Every handler attached to an element of the page learns that it is let go.
  std::vector<hl::NodeRef> all;
  all.emplace_back(page_.root());
  hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
    all.emplace_back(n);
    return false;
  });
  for (const hl::NodeRef& n : all) {
    const std::vector<hl::HandlerEntry> list = n->handlers();
    n->handlers().clear();
    n->attached_behaviors().clear();
    for (const auto& h : list) {
      INITIALIZATION_PARAMS p{BEHAVIOR_DETACH};
      Invoke(h, H(n.get()), HANDLE_INITIALIZATION, &p);
    }
  }
}

const hl::Layout& PageWindow::LaidOut() {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  layout_.Update(page_, rc.right - rc.left);
  return layout_;
}

NMHDR PageWindow::Header(UINT code) const {
  NMHDR h{};
  h.hwndFrom = hwnd_;
  h.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
  h.code = code;
  return h;
}

LRESULT PageWindow::Notify(NMHDR* nm) {
  if (callback_) return callback_(WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm), callbackParam_);
  HWND parent = GetParent(hwnd_);
  return parent ? SendMessageW(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
}

bool PageWindow::LoadBytes(const BYTE* bytes, size_t length) {
  Busy busy(this);
  if (!bytes && length) return false;
  DetachAllHandlers();
  for (auto& [id, uid] : timers_) KillTimer(hwnd_, id);
  timers_.clear();
  posted_.clear();
  ReleaseCapture();  // the element that held it leaves with the old page
  std::string utf8;
  if (length) {
    std::string_view raw(reinterpret_cast<const char*>(bytes), length);
    if (hl::DetectPageCharset(bytes, length) == hl::PageCharset::Gbk) {
      utf8 = hl::Utf16ToUtf8(MultiByteToU16(936, raw));
    } else {
      if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
      utf8.assign(raw);
    }
  }
  page_.Load(utf8);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return true;
}

bool PageWindow::LoadData(const std::string& url, hl::DataType type, std::string& bytes) {
  Pending req;
  req.uri = hl::Utf8ToUtf16(url);
  Pending* outer = pending_;
  pending_ = &req;
  NMHL_LOAD_DATA nm{};
  nm.hdr = Header(HLN_LOAD_DATA);
  nm.uri = W(req.uri);
  nm.dataType = static_cast<UINT>(type);
  const LRESULT r = Notify(&nm.hdr);
  pending_ = outer;
  if (req.answered) {
    bytes = std::move(req.bytes);
    return !bytes.empty();
  }
  if (r != LOAD_DISCARD && nm.outData && nm.outDataSize) {
    bytes.assign(static_cast<const char*>(nm.outData), nm.outDataSize);
    return true;
  }
  return false;
}

bool PageWindow::DataReady(const std::u16string& uri, const BYTE* data, DWORD length) {
  if (pending_ && pending_->uri == uri) {
    pending_->answered = true;
    pending_->bytes.assign(reinterpret_cast<const char*>(data), data ? length : 0);
    return true;
  }
  return false;
}

void PageWindow::AttachBehavior(hl::Node* element, const std::string& name) {
  Busy busy(this);
  NMHL_ATTACH_BEHAVIOR nm{};
  nm.hdr = Header(HLN_ATTACH_BEHAVIOR);
  nm.element = H(element);
  nm.behaviorName = name.c_str();
  Notify(&nm.hdr);
  if (nm.elementProc && NodeOf(H(element))) AttachHandler(element, nm.elementProc, nm.elementTag, nm.elementEvents);
}

void PageWindow::DocumentComplete() {
  NMHDR nm = Header(HLN_DOCUMENT_COMPLETE);
  Notify(&nm);
}

void PageWindow::AttachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag, UINT mask) {
  if (!n || !proc) return;
  if (mask == 0) {
    UINT asked = HANDLE_ALL;
    if (!proc(tag, H(n), SUBSCRIPTIONS_REQUEST, &asked)) asked = HANDLE_ALL;
    mask = asked;
  }
  hl::HandlerEntry e{reinterpret_cast<void*>(proc), tag, mask};
  auto& list = n->handlers();
  if (std::find(list.begin(), list.end(), e) != list.end()) return;
  list.push_back(e);
  INITIALIZATION_PARAMS p{BEHAVIOR_ATTACH};
  proc(tag, H(n), HANDLE_INITIALIZATION, &p);
}

bool PageWindow::DetachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag) {
  auto& list = n->handlers();
  hl::HandlerEntry e{reinterpret_cast<void*>(proc), tag, 0};
  auto it = std::find(list.begin(), list.end(), e);
  if (it == list.end()) return false;
  list.erase(it);
  INITIALIZATION_PARAMS p{BEHAVIOR_DETACH};
  proc(tag, H(n), HANDLE_INITIALIZATION, &p);
  return true;
}

bool PageWindow::SendBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason) {
  Busy busy(this);
  if (!target) return false;
  hl::NodeRef keepSource(source);
  BEHAVIOR_EVENT_PARAMS p{code, H(target), H(source), reason};
  return page_.Dispatch(target, HANDLE_BEHAVIOR_EVENT, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
    p.cmd = sinking ? (code | SINKING) : code;
    // A window handler hears about the event's source; an element handler about itself.
    HELEMENT he = owner ? H(owner) : (source ? H(source) : H(target));
    return Invoke(h, he, HANDLE_BEHAVIOR_EVENT, &p) != FALSE;
  });
}

void PageWindow::PostBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason) {
  posted_.push_back({target ? target->uid() : 0, source ? source->uid() : 0, code, reason});
  PostMessageW(hwnd_, PostedEventMessage(), 0, 0);
}

void PageWindow::RunPostedEvents() {
  Busy busy(this);
  std::vector<Posted> todo;
  todo.swap(posted_);
  for (const Posted& e : todo) {
    hl::Node* target = page_.FindByUid(e.target);
    if (!target) continue;  // gone meanwhile
    SendBehaviorEvent(target, e.code, page_.FindByUid(e.source), e.reason);
  }
}

bool PageWindow::SendMouse(hl::Node* target, UINT cmd, UINT buttons, UINT altState, POINT pos) {
  Busy busy(this);
  // While an element holds the capture, the mouse talks to it alone (while it is in the page).
  if (page_.capture() && !page_.Owns(page_.capture())) ReleaseCapture();
  if (page_.capture()) target = page_.capture();
  if (!target) return false;
  MOUSE_PARAMS p{};
  p.target = H(target);
  p.pos = pos;
  p.pos_document = pos;
  p.button_state = buttons;
  p.alt_state = altState;
  return page_.Dispatch(target, HANDLE_MOUSE, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
    p.cmd = sinking ? (cmd | SINKING) : cmd;
    return Invoke(h, owner ? H(owner) : H(target), HANDLE_MOUSE, &p) != FALSE;
  });
}

bool PageWindow::SendKey(hl::Node* target, UINT cmd, UINT keyCode, UINT altState) {
  Busy busy(this);
  if (!target) return false;
  KEY_PARAMS p{};
  p.target = H(target);
  p.key_code = keyCode;
  p.alt_state = altState;
  return page_.Dispatch(target, HANDLE_KEY, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
    p.cmd = sinking ? (cmd | SINKING) : cmd;
    return Invoke(h, owner ? H(owner) : H(target), HANDLE_KEY, &p) != FALSE;
  });
}

void PageWindow::MoveFocus(hl::Node* to, bool byMouse) {
  Busy busy(this);
  hl::NodeRef old(page_.focus());
  if (old.get() == to) return;
  hl::NodeRef next(to);
  auto fire = [&](hl::Node* target, UINT cmd) {
    FOCUS_PARAMS p{};
    p.target = H(target);
    p.by_mouse_click = byMouse;
    page_.Dispatch(target, HANDLE_FOCUS, [&](const hl::HandlerEntry& h, hl::Node* owner, bool sinking) {
      p.cmd = sinking ? (cmd | SINKING) : cmd;
      return Invoke(h, owner ? H(owner) : H(target), HANDLE_FOCUS, &p) != FALSE;
    });
  };
  if (old) {
    old->set_state(old->state() & ~hl::STATE_FOCUS);
    page_.set_focus(nullptr);
    if (page_.Owns(old.get())) fire(old.get(), FOCUS_LOST);
  }
  if (next && page_.Owns(next.get())) {
    next->set_state(next->state() | hl::STATE_FOCUS);
    page_.set_focus(next.get());
    fire(next.get(), FOCUS_GOT);
  }
}

void PageWindow::SetCapture(hl::Node* n) {
  page_.set_capture(n);
  ::SetCapture(hwnd_);
}

void PageWindow::ReleaseCapture() {
  page_.set_capture(nullptr);
  if (GetCapture() == hwnd_) ::ReleaseCapture();
}

void PageWindow::SetTimer(hl::Node* n, UINT ms) {
  const UINT_PTR id = kTimerBase + (n->uid() & 0xFFFF);
  // Ids are derived from uids; a clash is resolved by taking the next free one.
  UINT_PTR use = 0;
  for (auto& [tid, uid] : timers_) {
    if (uid == n->uid()) use = tid;
  }
  if (ms == 0) {
    if (use) {
      KillTimer(hwnd_, use);
      timers_.erase(use);
    }
    return;
  }
  if (!use) {
    use = id;
    while (timers_.count(use)) ++use;
  }
  timers_[use] = n->uid();
  ::SetTimer(hwnd_, use, ms, nullptr);
}

void PageWindow::OnTimer(UINT_PTR id) {
  Busy busy(this);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  hl::Node* n = page_.FindByUid(it->second);
  bool keep = false;
  if (n) {
    TIMER_PARAMS p{0};
    keep = hl::Page::DispatchTo(n, HANDLE_TIMER, [&](const hl::HandlerEntry& h, hl::Node* owner, bool) {
      return Invoke(h, H(owner), HANDLE_TIMER, &p) != FALSE;
    });
  }
  // A tick that no handler wanted ends the timer.
  if (!keep) {
    KillTimer(hwnd_, id);
    timers_.erase(id);
  }
}

LRESULT PageWindow::Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  *handled = FALSE;
  if (msg == PostedEventMessage()) {
    RunPostedEvents();
    *handled = TRUE;
    return 0;
  }
  switch (msg) {
    case WM_TIMER:
      if (timers_.count(wParam)) {
        OnTimer(wParam);
        *handled = TRUE;
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
      UINT alt = 0;
      if (GetKeyState(VK_CONTROL) < 0) alt |= CONTROL_KEY_PRESSED;
      if (GetKeyState(VK_SHIFT) < 0) alt |= SHIFT_KEY_PRESSED;
      if (GetKeyState(VK_MENU) < 0) alt |= ALT_KEY_PRESSED;
      // Keys go to the focus element; without one, to the body, so that handlers on the body
      // and the root both hear them.
      hl::Node* target = page_.focus();
      if (!target) {
        hl::ForEachElementBelow(page_.root(), [&](hl::Node* n) {
          if (n->tag() == "body") target = n;
          return target != nullptr;
        });
      }
      if (!target) target = page_.root();
      const UINT cmd = msg == WM_KEYDOWN ? KEY_DOWN : msg == WM_KEYUP ? KEY_UP : KEY_CHAR;
      *handled = SendKey(target, cmd, static_cast<UINT>(wParam), alt);
      return 0;
    }
    case WM_ERASEBKGND:
      *handled = TRUE;
      return 1;
    case WM_PAINT: {
      // The page itself is drawn by the painting layer; until then the window shows its ground.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(hwnd_, &ps);
      *handled = TRUE;
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd_) page_.set_capture(nullptr);
      return 0;
    default:
      (void)lParam;
      return 0;
  }
}

}  // namespace htmlayout
