// htmlayout::event_handler: the base of element and window event handlers, with its
// subscription mask and handle_* operations; htmlayout::behavior: a named handler in the
// process-wide list that pages name through the style property `behavior`.
#pragma once
#include "outside/htmlayout/HtmlayoutApi.h"

namespace htmlayout {

class event_handler {
public:
    explicit event_handler(UINT subscription = HANDLE_ALL) : subscribed_to(subscription) {}
    virtual ~event_handler() = default;

    // The engine calls this procedure with the handler as its tag.
    static BOOL CALLBACK element_proc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms)
    {
        auto* self = static_cast<event_handler*>(tag);
        return self ? self->handle(he, evtg, prms) : FALSE;
    }

    virtual void attached(HELEMENT /*he*/) {}
    virtual void detached(HELEMENT /*he*/) {}
    virtual BOOL handle_mouse(HELEMENT /*he*/, MOUSE_PARAMS& /*params*/) { return FALSE; }
    virtual BOOL handle_key(HELEMENT /*he*/, KEY_PARAMS& /*params*/) { return FALSE; }
    virtual BOOL handle_focus(HELEMENT /*he*/, FOCUS_PARAMS& /*params*/) { return FALSE; }
    // Returning FALSE stops the element's timer.
    virtual BOOL handle_timer(HELEMENT /*he*/) { return FALSE; }
    virtual void handle_size(HELEMENT /*he*/) {}
    virtual BOOL handle_draw(HELEMENT /*he*/, DRAW_PARAMS& /*params*/) { return FALSE; }
    virtual BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params)
    {
        return on_event(he, params.heTarget, static_cast<BEHAVIOR_EVENTS>(params.cmd), params.reason);
    }
    virtual BOOL on_event(HELEMENT /*he*/, HELEMENT /*target*/, BEHAVIOR_EVENTS /*type*/, UINT_PTR /*reason*/)
    {
        return FALSE;
    }

    BOOL handle(HELEMENT he, UINT evtg, LPVOID prms)
    {
        switch (evtg) {
        case SUBSCRIPTIONS_REQUEST: *static_cast<UINT*>(prms) = subscribed_to; return TRUE;
        case HANDLE_INITIALIZATION:
            if (static_cast<INITIALIZATION_PARAMS*>(prms)->cmd == BEHAVIOR_DETACH)
                detached(he);
            else
                attached(he);
            return TRUE;
        case HANDLE_MOUSE: return handle_mouse(he, *static_cast<MOUSE_PARAMS*>(prms));
        case HANDLE_KEY: return handle_key(he, *static_cast<KEY_PARAMS*>(prms));
        case HANDLE_FOCUS: return handle_focus(he, *static_cast<FOCUS_PARAMS*>(prms));
        case HANDLE_TIMER: return handle_timer(he);
        case HANDLE_SIZE: handle_size(he); return FALSE;
        case HANDLE_DRAW: return handle_draw(he, *static_cast<DRAW_PARAMS*>(prms));
        case HANDLE_BEHAVIOR_EVENT: return handle_event(he, *static_cast<BEHAVIOR_EVENT_PARAMS*>(prms));
        default: return FALSE;
        }
    }

    UINT subscribed_to;
};

// A behaviour object lives for the whole process and serves every element that names it. Its
// constructor links it at the front of the list; lookup compares names exactly.
class behavior : public event_handler {
public:
    behavior(UINT subscription, const char* external_name) : event_handler(subscription), name(external_name)
    {
        next = root();
        root() = this;
    }
    // First behaviour of the list with this name, or null.
    static behavior* find(const char* name);
    static behavior*& root();

    behavior* next = nullptr;
    const char* name;
};

}  // namespace htmlayout
