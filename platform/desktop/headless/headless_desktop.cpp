// The headless desktop's windows: their requests, the stacking order, and the events each request
// brings. Every request that changes the screen reads scene() first and calls settle() last, so the
// activation changes, exposures and crossing events follow from what actually changed, in the order
// the header states.

#include "platform/desktop/headless/headless_state.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

namespace desktop {

using headless::Region;
using headless::Scene;
using headless::WindowRecord;

namespace headless {

// Replaces each rectangle by up to four pieces that lie outside the cut. Cutting {2, 3, 4, 5} out
// of {0, 0, 10, 10} leaves the bands {0, 0, 10, 3} and {0, 8, 10, 2} and the sides {0, 3, 2, 5}
// and {6, 3, 4, 5}: area 80 of 100. The pieces never overlap one another, so a region of disjoint
// rectangles stays disjoint.
void subtract(Region& region, const Rect& cut)
{
    Region out;
    for (const Rect& r : region) {
        Rect i = r.intersected(cut);
        if (i.empty()) {
            out.push_back(r);
            continue;
        }
        // What is left of r: the full-width bands above and below the cut, and the parts beside it.
        if (i.top() > r.top())
            out.push_back({ r.x, r.y, r.width, i.top() - r.top() });
        if (i.bottom() < r.bottom())
            out.push_back({ r.x, i.bottom(), r.width, r.bottom() - i.bottom() });
        if (i.left() > r.left())
            out.push_back({ r.x, i.y, i.left() - r.left(), i.height });
        if (i.right() < r.right())
            out.push_back({ i.right(), i.y, r.right() - i.right(), i.height });
    }
    region = std::move(out);
}

// The box may take in pixels that the region lacks: two strips at opposite edges of a window give
// the whole window.
Rect bounding_box(const Region& region)
{
    Rect box;
    for (const Rect& r : region)
        box = box.united(r);
    return box;
}

} // namespace headless

namespace {

[[noreturn]] void no_window(WindowId id)
{
    throw std::invalid_argument("headless desktop: no window " + std::to_string(id));
}

// Zero width or height passes. Callers check before they change anything, so a throw leaves the
// desktop as it was.
void check_size(Rect r)
{
    if (r.width < 0 || r.height < 0)
        throw std::invalid_argument("headless desktop: negative window size " + std::to_string(r.width) + "x"
            + std::to_string(r.height));
}

} // namespace

// State: lookup, screen and events.

WindowRecord& HeadlessDesktop::State::get(WindowId id)
{
    auto it = windows.find(id);
    if (it == windows.end())
        no_window(id);
    return it->second;
}

const WindowRecord& HeadlessDesktop::State::get(WindowId id) const
{
    auto it = windows.find(id);
    if (it == windows.end())
        no_window(id);
    return it->second;
}

const headless::TrayRecord& HeadlessDesktop::State::get_tray(TrayIconId id) const
{
    for (const headless::TrayRecord& t : tray) {
        if (t.info.id == id)
            return t;
    }
    throw std::invalid_argument("headless desktop: no tray icon " + std::to_string(id));
}

// An unknown id gives false instead of the exception get() throws, so capture_pointer() and
// grab_input() can refuse a destroyed window quietly.
bool HeadlessDesktop::State::viewable(WindowId id) const
{
    auto it = windows.find(id);
    return it != windows.end() && it->second.info.visible && !it->second.info.iconified;
}

// viewable() must come first: it keeps get() from throwing for an unknown id. Being disabled does
// not matter here.
bool HeadlessDesktop::State::activatable(WindowId id) const
{
    return viewable(id) && get(id).info.params.kind != WindowKind::Popup;
}

Rect HeadlessDesktop::State::root() const
{
    // With a second monitor this is the box around both. Beside a 1280x1024 screen, an 800x600 one
    // gives 2080x1024, so the strip below the shorter monitor counts as screen too.
    Rect r { 0, 0, config.screen.width, config.screen.height };
    if (config.second_screen)
        r = r.united({ config.screen.width, 0, config.second_screen->width, config.second_screen->height });
    return r;
}

Rect HeadlessDesktop::State::taskbar_rect() const
{
    return { 0, config.screen.height - config.taskbar_height, config.screen.width, config.taskbar_height };
}

// Bounds are stored in the icons, so this must run again after every change to the list or to the
// taskbar height. With the default screen and two icons, x starts at 1280 - 2 - 2 * 24 + 2 = 1232;
// the icons stand at 1232 and 1256, and the last ends at 1278, 2 pixels short of the edge.
void HeadlessDesktop::State::place_tray()
{
    Rect bar = taskbar_rect();
    // Icons are centred in the bar: 994 + (30 - 22) / 2 = 998. In a bar lower than an icon they
    // sit on the screen's bottom edge and stick out above the bar.
    int y = bar.height >= kTrayIconSize ? bar.y + (bar.height - kTrayIconSize) / 2
                                        : config.screen.height - kTrayIconSize;
    int x = config.screen.width - kTraySpacing
        - static_cast<int>(tray.size()) * (kTrayIconSize + kTraySpacing) + kTraySpacing;
    for (headless::TrayRecord& t : tray) {
        t.info.bounds = { x, y, kTrayIconSize, kTrayIconSize };
        x += kTrayIconSize + kTraySpacing;
    }
}

// The stamp is the time of queuing, not of delivery. Nothing here looks at whether the window is
// enabled, so notices such as Expose reach disabled windows as well.
void HeadlessDesktop::State::post(Event e)
{
    e.time_ms = time;
    queue.push_back(std::move(e));
}

void HeadlessDesktop::State::post(Event::Type type, WindowId id)
{
    Event e;
    e.type = type;
    e.window = id;
    post(std::move(e));
}

// The enabled flag is tested when the event is queued; disabling a window afterwards does not take
// back input that already waits.
void HeadlessDesktop::State::post_input(Event e)
{
    auto it = windows.find(e.window);
    if (it != windows.end() && it->second.info.enabled)
        post(std::move(e));
}

// State: stacking and the changes a request makes.

void HeadlessDesktop::State::raise(WindowId id)
{
    // The group rises with it, from the topmost owner down to the window itself.
    std::vector<WindowId> chain; // the window, its owner, the owner's owner...
    // An owner has to exist before the window it owns can be created, so the chain cannot loop. It
    // ends at a window that is not Owned or whose owner has been destroyed.
    for (WindowId w = id; w != 0;) {
        chain.push_back(w);
        const HeadlessWindow& info = get(w).info;
        bool owned = info.params.kind == WindowKind::Owned && windows.count(info.params.owner) != 0;
        w = owned ? info.params.owner : 0;
    }
    // Moving the window alone would not do, because restack() puts it back next to its owner. With
    // A, B, C from the bottom and B owned by A, moving only B ends as A, B, C again; moving A and
    // then B gives C, A, B.
    for (auto w = chain.rbegin(); w != chain.rend(); ++w) {
        stacking.erase(std::find(stacking.begin(), stacking.end(), *w));
        stacking.push_back(*w);
    }
    restack();
}

// Keeps the relative order of siblings and enforces the rest: each window is followed by those it
// owns, depth first, and popups come last. It must run after anything that adds, removes or
// reorders entries of stacking.
void HeadlessDesktop::State::restack()
{
    auto parent = [&](WindowId w) -> WindowId {
        const WindowParams& p = get(w).info.params;
        // A window owned by a popup counts as having no parent. The walk below skips popups, so a
        // child hung on one would never be emitted and would vanish from the stacking order.
        if (p.kind != WindowKind::Owned || windows.count(p.owner) == 0
            || get(p.owner).info.params.kind == WindowKind::Popup)
            return 0;
        return p.owner;
    };
    std::vector<WindowId> out;
    std::function<void(WindowId)> emit = [&](WindowId w) {
        out.push_back(w);
        for (WindowId c : stacking) {
            if (get(c).info.params.kind != WindowKind::Popup && parent(c) == w)
                emit(c);
        }
    };
    for (WindowId w : stacking) {
        if (get(w).info.params.kind != WindowKind::Popup && parent(w) == 0)
            emit(w);
    }
    for (WindowId w : stacking) {
        if (get(w).info.params.kind == WindowKind::Popup)
            out.push_back(w);
    }
    // Assigned only now, because emit() reads the old order throughout the walk.
    stacking = std::move(out);
}

// Both lists matter: when the sink destroys a window from inside pump(), the rest of that batch is
// still in delivering.
void HeadlessDesktop::State::drop_window_events(WindowId id)
{
    auto for_window = [id](const Event& e) { return e.window == id; };
    std::erase_if(queue, for_window);
    std::erase_if(delivering, for_window);
}

// Only clears the holds. The crossing events that follow come from update_hover(), which the
// callers reach through settle().
void HeadlessDesktop::State::end_holds(WindowId id)
{
    if (capture == id)
        capture = 0;
    if (grab == id)
        grab = 0;
    if (implicit_grab == id)
        implicit_grab = 0;
}

namespace {

// Adds r to a region of disjoint rectangles, keeping them disjoint.
void add(Region& region, const Rect& r)
{
    // Only what no earlier rectangle covers is appended: adding {5, 0, 10, 10} to {0, 0, 10, 10}
    // appends {10, 0, 5, 10}.
    Region rest { r };
    for (const Rect& have : region)
        headless::subtract(rest, have);
    region.insert(region.end(), rest.begin(), rest.end());
}

Region translated(const Region& region, Point d)
{
    Region out;
    for (const Rect& r : region)
        out.push_back(r.translated(d));
    return out;
}

} // namespace

// Shape rectangles are window-relative and may overlap or reach beyond the window. Each is cut to
// the window first, then moved to its place and cut to the screen, so a window wholly off the
// screen gives an empty region.
Region HeadlessDesktop::State::shape_on_screen(const WindowRecord& w) const
{
    const Rect own { 0, 0, w.info.bounds.width, w.info.bounds.height };
    const std::vector<Rect> parts = w.info.shape.empty() ? std::vector<Rect> { own } : w.info.shape;
    Region out;
    for (const Rect& r : parts) {
        Rect on_screen = r.intersected(own).translated(w.info.bounds.origin()).intersected(root());
        if (!on_screen.empty())
            add(out, on_screen);
    }
    return out;
}

bool HeadlessDesktop::State::in_shape(WindowId id, Point screen) const
{
    const Region region = shape_on_screen(get(id));
    return std::any_of(region.begin(), region.end(), [&](const Rect& r) { return r.contains(screen); });
}

// Points in a hole of a shape fall through to the window beneath. A disabled window is still
// found: it shields what lies under it, and post_input() then drops the event.
WindowId HeadlessDesktop::State::topmost_at(Point screen) const
{
    if (!root().contains(screen))
        return 0;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (viewable(*it) && in_shape(*it, screen))
            return *it;
    }
    return 0;
}

// Callers update the flags, or erase the window, before asking; otherwise the window that is going
// away could be chosen again.
WindowId HeadlessDesktop::State::topmost_activatable() const
{
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (activatable(*it))
            return *it;
    }
    return 0;
}

// Walks from the top down, gathering in covered what higher windows show, so each window keeps
// only its uncovered part. A fully covered window gets an empty entry, a hidden or iconified one
// gets none.
Scene HeadlessDesktop::State::scene() const
{
    Scene s;
    s.active = active;
    Region covered;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (!viewable(*it))
            continue;
        const WindowRecord& w = get(*it);
        Region mine = shape_on_screen(w);
        for (const Rect& r : covered)
            headless::subtract(mine, r);
        for (const Rect& r : mine)
            covered.push_back(r);
        // Stored relative to the window, so that pixels which merely moved with it compare as
        // already visible.
        s.visible[*it] = translated(mine, Point {} - w.info.bounds.origin());
    }
    return s;
}

// Compares the scene taken before a change with the present one. The caller must have finished
// changing flags, bounds, stacking and active by now, and must have posted its own notice, since
// everything queued here comes after it.
void HeadlessDesktop::State::settle(const Scene& before, WindowId resized)
{
    const Scene after = scene();
    // The window may have lost activation by being destroyed, and then there is nobody to tell.
    if (before.active != active && before.active != 0 && windows.count(before.active) != 0)
        post(Event::Type::Deactivate, before.active);
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        auto now = after.visible.find(*it);
        if (now == after.visible.end())
            continue;
        // Example: a 100x100 window moves from x = -20 to x = 0. It showed {20, 0, 80, 100} before
        // and shows {0, 0, 100, 100} now, so {0, 0, 20, 100} is exposed. For the resized window
        // nothing is subtracted, as its old pixels are lost.
        Region fresh = now->second;
        auto was = before.visible.find(*it);
        if (was != before.visible.end() && *it != resized) {
            for (const Rect& r : was->second)
                headless::subtract(fresh, r);
        }
        if (fresh.empty())
            continue;
        Event e;
        e.type = Event::Type::Expose;
        e.window = *it;
        e.rect = headless::bounding_box(fresh);
        post(std::move(e));
    }
    if (before.active != active && active != 0)
        post(Event::Type::Activate, active);
    // Runs even if the pointer has not moved, since windows may have changed beneath it.
    update_hover(0);
}

// Requests.

HeadlessDesktop::HeadlessDesktop(HeadlessConfig config)
    : m(std::make_unique<State>(config))
{
    // A taskbar as high as the screen is accepted and leaves a work area of height 0.
    if (config.screen.width <= 0 || config.screen.height <= 0 || config.taskbar_height < 0
        || config.taskbar_height > config.screen.height || config.dpi <= 0
        || (config.second_screen && (config.second_screen->width <= 0 || config.second_screen->height <= 0)))
        throw std::invalid_argument("headless desktop: invalid screen configuration");
    m->place_tray();
}

HeadlessDesktop::~HeadlessDesktop() = default;

void HeadlessDesktop::set_sink(EventSink* sink)
{
    m->sink = sink;
}

std::vector<Monitor> HeadlessDesktop::monitors() const
{
    const HeadlessConfig& c = m->config;
    std::vector<Monitor> out;
    Rect primary { 0, 0, c.screen.width, c.screen.height };
    out.push_back({ primary, { 0, 0, c.screen.width, c.screen.height - c.taskbar_height }, true });
    if (c.second_screen) {
        Rect second { c.screen.width, 0, c.second_screen->width, c.second_screen->height };
        out.push_back({ second, second, false });
    }
    return out;
}

int HeadlessDesktop::dpi() const
{
    return m->config.dpi;
}

WindowId HeadlessDesktop::create_window(const WindowParams& params)
{
    check_size(params.bounds);
    if (params.owner != 0 && m->windows.count(params.owner) == 0)
        no_window(params.owner);
    WindowId id = m->next_window++;
    WindowRecord w;
    w.info.id = id;
    w.info.params = params;
    w.info.bounds = params.bounds;
    w.info.caption = params.caption;
    w.image = headless::new_image(CAIRO_FORMAT_ARGB32, params.bounds.size());
    m->windows.emplace(id, std::move(w));
    // The new window is still hidden, so the screen cannot change and no scene() or settle() is
    // needed. restack() is: it puts the window directly over its owner's group and below the
    // popups.
    m->stacking.push_back(id);
    m->restack();
    return id;
}

void HeadlessDesktop::destroy_window(WindowId id)
{
    // Called only for its exception, before anything is touched.
    m->get(id);
    const Scene before = m->scene();
    m->drop_window_events(id);
    m->end_holds(id);
    // Forgetting the hover here means no MouseLeave for the dying window, while settle() can still
    // send MouseEnter to the one beneath.
    if (m->hover == id)
        m->hover = 0;
    if (m->last_press && m->last_press->window == id)
        m->last_press.reset();
    // Windows it owned are not destroyed; restack() treats them as unowned from here on.
    m->windows.erase(id);
    m->stacking.erase(std::find(m->stacking.begin(), m->stacking.end(), id));
    m->restack();
    if (m->active == id)
        m->active = m->topmost_activatable();
    m->settle(before);
}

void HeadlessDesktop::show_window(WindowId id, bool activate)
{
    HeadlessWindow& info = m->get(id).info;
    const Scene before = m->scene();
    bool was_iconified = info.iconified;
    info.visible = true;
    info.iconified = false;
    // Raises even a window that is already shown. The info reference stays good, as raise() only
    // reorders ids.
    m->raise(id);
    if (was_iconified)
        m->post(Event::Type::Restored, id);
    if (activate && info.params.kind != WindowKind::Popup)
        m->active = id;
    m->settle(before);
}

void HeadlessDesktop::hide_window(WindowId id)
{
    HeadlessWindow& info = m->get(id).info;
    if (!info.visible)
        return;
    const Scene before = m->scene();
    // Clearing iconified as well means that a later show_window() brings no Restored. Both flags
    // change before topmost_activatable() so that it passes this window over.
    info.visible = false;
    info.iconified = false;
    m->end_holds(id);
    if (m->active == id)
        m->active = m->topmost_activatable();
    m->settle(before);
}

void HeadlessDesktop::set_bounds(WindowId id, Rect r)
{
    check_size(r);
    WindowRecord& w = m->get(id);
    if (w.info.bounds == r)
        return;
    const Scene before = m->scene();
    bool resized = m->move_window(w, r);
    // The id is passed on only after a resize; a plain move exposes just the newly visible parts.
    m->settle(before, resized ? id : 0);
}

Rect HeadlessDesktop::bounds(WindowId id) const
{
    return m->get(id).info.bounds;
}

void HeadlessDesktop::set_shape(WindowId id, const std::vector<Rect>& rects)
{
    HeadlessWindow& info = m->get(id).info;
    const Scene before = m->scene();
    // An empty list gives the window its full rectangle back. Growing the shape exposes only the
    // added parts; shrinking it exposes what lies beneath.
    info.shape = rects;
    m->settle(before);
}

void HeadlessDesktop::set_caption(WindowId id, const std::string& caption)
{
    m->get(id).info.caption = caption;
}

void HeadlessDesktop::set_icon(WindowId id, cairo_surface_t* icon)
{
    HeadlessWindow& info = m->get(id).info;
    if (!icon) {
        info.has_icon = false;
        info.icon_size = {};
        return;
    }
    headless::check_image(icon, "window icon");
    info.has_icon = true;
    info.icon_size = { cairo_image_surface_get_width(icon), cairo_image_surface_get_height(icon) };
}

void HeadlessDesktop::set_taskbar_entry(WindowId id, const std::string& title)
{
    HeadlessWindow& info = m->get(id).info;
    // Clearing every title first keeps at most one window in the taskbar. An empty title removes
    // only this window's own entry.
    if (!title.empty()) {
        for (auto& [other, w] : m->windows)
            w.info.taskbar_title.clear();
    }
    info.taskbar_title = title;
}

void HeadlessDesktop::iconify(WindowId id)
{
    HeadlessWindow& info = m->get(id).info;
    if (info.iconified)
        return;
    const Scene before = m->scene();
    // iconified is set together with visible here and cleared together with it in hide_window(),
    // so no hidden window is left iconified. viewable() is false all the same.
    info.visible = true;
    info.iconified = true;
    m->end_holds(id);
    m->post(Event::Type::Iconified, id);
    if (m->active == id)
        m->active = m->topmost_activatable();
    m->settle(before);
}

void HeadlessDesktop::restore(WindowId id)
{
    HeadlessWindow& info = m->get(id).info;
    if (!info.iconified)
        return;
    const Scene before = m->scene();
    info.iconified = false;
    m->raise(id);
    m->post(Event::Type::Restored, id);
    if (info.params.kind != WindowKind::Popup)
        m->active = id;
    m->settle(before);
}

void HeadlessDesktop::activate(WindowId id)
{
    const HeadlessWindow& info = m->get(id).info;
    if (!info.visible || info.params.kind == WindowKind::Popup)
        return;
    if (info.iconified) {
        // restore() raises and activates by itself, so there is nothing left to do after it.
        restore(id);
        return;
    }
    // For the window that is already active this only raises it: settle() sees the same active id
    // and sends neither Deactivate nor Activate.
    const Scene before = m->scene();
    m->raise(id);
    m->active = id;
    m->settle(before);
}

void HeadlessDesktop::set_enabled(WindowId id, bool enabled)
{
    m->get(id).info.enabled = enabled;
}

// Events.

void HeadlessDesktop::pump()
{
    // Only what waits now: events that the sink's requests queue meanwhile wait for the next pump().
    m->delivering.insert(m->delivering.end(), m->queue.begin(), m->queue.end());
    m->queue.clear();
    while (!m->delivering.empty()) {
        // Taken off the list before the sink runs, because the sink may destroy windows, which
        // erases from delivering, or call pump() again, which continues with the remaining events.
        Event e = std::move(m->delivering.front());
        m->delivering.pop_front();
        if (m->sink)
            m->sink->handle(e);
    }
}

bool HeadlessDesktop::wait(int)
{
    // The queue is tested first, so a wake that comes while events wait is not consumed and makes
    // a later wait() return true.
    auto ready = [this] { return !m->queue.empty() || m->wake_pending.exchange(false); };
    if (ready())
        return true;
    if (!on_idle)
        throw std::logic_error(
            "headless desktop: wait() with nothing pending and no on_idle hook would block forever");
    on_idle();
    return ready();
}

// A signal handler may call wake(): it touches nothing but these.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void HeadlessDesktop::wake()
{
    // The count is only a tally and orders nothing, so relaxed is enough. Several wakes before one
    // wait() merge into a single pending flag, yet each is counted.
    m->wakes.fetch_add(1, std::memory_order_relaxed);
    m->wake_pending.store(true);
}

int HeadlessDesktop::wakes() const
{
    return m->wakes.load();
}

// Reading.

const HeadlessWindow* HeadlessDesktop::window(WindowId id) const
{
    // Unlike bounds(), this answers an unknown id with null, so a test can check that a window is
    // gone.
    auto it = m->windows.find(id);
    return it == m->windows.end() ? nullptr : &it->second.info;
}

std::vector<WindowId> HeadlessDesktop::stacking() const
{
    return m->stacking;
}

std::vector<WindowId> HeadlessDesktop::taskbar() const
{
    std::vector<WindowId> out;
    for (const auto& [id, w] : m->windows) {
        // Iconified windows are listed too, since visible stays true for them.
        if (!w.info.taskbar_title.empty() && w.info.visible)
            out.push_back(id);
    }
    return out;
}

WindowId HeadlessDesktop::active_window() const
{
    return m->active;
}
WindowId HeadlessDesktop::pointer_capture() const
{
    return m->capture;
}
WindowId HeadlessDesktop::input_grab() const
{
    return m->grab;
}
int HeadlessDesktop::presents() const
{
    return m->presents;
}
std::uint32_t HeadlessDesktop::time_ms() const
{
    return m->time;
}

} // namespace desktop
