/*
 * Turns the events of a headless desktop into short text lines that a test can compare as a list.
 * The desktop hands its events to a recorder, which only stores them; pumping, wording and
 * emptying the record happen together when a test asks for its lines. A request made between two
 * such calls is therefore judged by the second one's result. Window helpers either leave the
 * events they cause in the record or discard them, and a separate helper makes single-colour cairo
 * surfaces.
 */
#pragma once

// A headless desktop with a sink that records every event as a short line of text, so a test can
// compare what a request brought with the sequence a real window system sends.

#include "platform/desktop/headless/headless_desktop.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace desktop::testing {

using Lines = std::vector<std::string>;

inline const char* type_name(Event::Type t)
{
    using T = Event::Type;
    // There is no default case, so a compiler that checks enum switches can point at an enumerator
    // left out here.
    switch (t) {
    case T::MouseMove:
        return "Move";
    case T::MouseEnter:
        return "Enter";
    case T::MouseLeave:
        return "Leave";
    case T::MouseDown:
        return "Down";
    case T::MouseUp:
        return "Up";
    case T::MouseDoubleClick:
        return "DoubleClick";
    case T::KeyDown:
        return "KeyDown";
    case T::KeyUp:
        return "KeyUp";
    case T::Expose:
        return "Expose";
    case T::Activate:
        return "Activate";
    case T::Deactivate:
        return "Deactivate";
    case T::Configure:
        return "Configure";
    case T::Iconified:
        return "Iconified";
    case T::Restored:
        return "Restored";
    case T::CloseRequest:
        return "CloseRequest";
    case T::WorkAreaChanged:
        return "WorkAreaChanged";
    case T::SettingsChanged:
        return "SettingsChanged";
    case T::SessionEnd:
        return "SessionEnd";
    case T::TrayMouseDown:
        return "TrayDown";
    case T::TrayMouseUp:
        return "TrayUp";
    case T::TrayDoubleClick:
        return "TrayDoubleClick";
    case T::TrayHostChanged:
        return "TrayHostChanged";
    }
    return "?";
}

inline std::string rect_text(Rect r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x"
        + std::to_string(r.height);
}

// "Expose 1 0,0 200x100", "Down 2 at 5,5", "TrayDown icon 1", "Activate 1".
inline std::string describe(const Event& e)
{
    using T = Event::Type;
    std::string s = type_name(e.type);
    // A tray icon's event ends here: its line carries neither a window nor a position. An id of
    // zero means the event is not about an icon.
    if (e.tray)
        return s + " icon " + std::to_string(e.tray);
    if (e.window)
        s += " " + std::to_string(e.window);
    switch (e.type) {
    case T::Expose:
    case T::Configure:
        s += " " + rect_text(e.rect);
        break;
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseDoubleClick:
        s += " at " + std::to_string(e.pos.x) + "," + std::to_string(e.pos.y);
        break;
    default:
        break;
    }
    return s;
}

struct Recorder final : EventSink {
    std::vector<Event> events;
    void handle(const Event& e) override { events.push_back(e); }
};

class HeadlessTest : public ::testing::Test {
protected:
    explicit HeadlessTest(HeadlessConfig config = {})
        : desk(config)
    {
        // The body runs after all members are constructed, so the recorder exists although it is
        // declared after the desktop.
        desk.set_sink(&sink);
    }

    // Pumps and returns what arrived since the last call, described.
    std::vector<std::string> events()
    {
        desk.pump();
        std::vector<std::string> out;
        for (const Event& e : sink.events)
            out.push_back(describe(e));
        // Without this, the next call would repeat the lines already returned.
        sink.events.clear();
        return out;
    }

    // Creates without showing. Events this causes stay in the record and come out of the next
    // events() call.
    WindowId window(Rect r, WindowKind kind = WindowKind::Normal, WindowId owner = 0)
    {
        return desk.create_window({ kind, owner, r, "w" });
    }

    WindowId shown(Rect r, WindowKind kind = WindowKind::Normal, WindowId owner = 0)
    {
        WindowId id = window(r, kind, owner);
        desk.show_window(id, kind != WindowKind::Popup);
        // Discards what creating and showing brought, and anything recorded earlier, so a test's
        // first comparison starts from an empty record.
        events();
        return id;
    }

    HeadlessDesktop desk;
    Recorder sink;
};

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// The colour is 0xRRGGBB: 0x2050c0 gives red 0x20, or 32 / 255. The shift binds tighter than the
// mask, and the paint is fully opaque.
inline SurfacePtr solid(Size size, std::uint32_t rgb)
{
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_paint(cr);
    // Drops the context's own reference to the surface; the returned pointer still holds one.
    cairo_destroy(cr);
    return s;
}

} // namespace desktop::testing
