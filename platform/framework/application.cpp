/*
 * Runs the program's message loop and decides the order in which its work is done. Desktop events
 * enter a queue through Sink, beside posted calls and quit requests; Take picks the next piece of
 * work, Dispatch carries it out, and DispatchInput finds the window or tray target that an event
 * belongs to. Exceptions from handlers end in HandleException, which shows them and lets the loop
 * go on. Termination signals only set a flag and wake the desktop; the loop turns that into
 * m_terminated. Targets and forms are held as plain pointers, so they must be unregistered before
 * they die.
 */
#include "platform/framework/application.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"
#include "platform/framework/window_target.h"

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace fw {

TApplication* Application = nullptr;
// Written by the signal handler, hence the type and the volatile. It is static because a handler
// gets no object to work on.
volatile std::sig_atomic_t TApplication::s_session_end = 0;

namespace {

// The desktop that on_session_end wakes; null outside the time between InstallSignals and
// RestoreSignals.
desktop::Desktop* volatile g_wake_desktop = nullptr;

// Runs in signal context at any point of the program, so it must do no more than this: no
// allocation, no queue, no handlers. The flag is set before the wake so that the woken loop finds
// it.
void on_session_end(int)
{
    TApplication::s_session_end = 1;
    if (desktop::Desktop* d = g_wake_desktop)
        d->wake();
}

std::string executable_name()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "unknown";
    // readlink writes no terminating zero, so the length has to come from n.
    std::string full(path, static_cast<std::size_t>(n));
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// "fw::EReadError" -> "EReadError", "std::vector<int, ...>" -> "vector".
std::string unqualified(std::string name)
{
    // Template arguments are dropped before the search for "::", since they may contain one
    // themselves: "std::vector<fw::Item>" first becomes "std::vector", then "vector".
    std::string plain;
    int depth = 0;
    for (char c : name) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0)
            plain += c;
    }
    std::size_t colon = plain.rfind("::");
    return colon == std::string::npos ? plain : plain.substr(colon + 2);
}

// Works only while an exception is being handled, that is, inside a catch block; otherwise there
// is no type and the answer is "unknown". If demangling fails, the mangled name is used.
std::string current_exception_type_name()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "unknown";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return unqualified(status == 0 && demangled ? demangled.get() : type->name());
}

} // namespace

// Queues and does nothing else, so no handler runs inside the desktop's pump. Whatever a handler
// does, such as destroying its window, happens later from Dispatch.
class TApplication::Sink final : public desktop::EventSink {
public:
    explicit Sink(TApplication& app)
        : m_app(app)
    {
    }
    void handle(const desktop::Event& e) override
    {
        Message m;
        m.kind = Message::Kind::Input;
        m.event = e;
        m_app.m_queue.push_back(std::move(m));
    }

private:
    TApplication& m_app;
};

TApplication::TApplication(desktop::Desktop& d)
    : TComponent(nullptr)
    , m_desktop(d)
    , m_sink(std::make_unique<Sink>(*this))
    , m_title(executable_name())
{
    // The flag is static and would outlive an earlier application object; left set, it would end
    // this one's loop at once.
    s_session_end = 0;
    Application = this;
    m_desktop.set_sink(m_sink.get());
    RefreshFormatSettings();
    InstallSignals();
}

TApplication::~TApplication()
{
    // The order matters: the forms need a working desktop to close their windows, and the desktop
    // must let go of the sink before the members are destroyed. After RunProgram this Teardown
    // finds its work already done.
    Teardown();
    RestoreSignals();
    m_desktop.set_sink(nullptr);
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() { }

void TApplication::SetTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    ApplyTaskbar();
}

void TApplication::SetIcon(gfx::Image icon)
{
    m_icon = std::move(icon);
    for (TCustomForm* f : m_forms) {
        // The application's icon is only the default: a form with an icon of its own keeps it.
        if (f->HandleIfExists() && f->Icon().empty())
            m_desktop.set_icon(f->HandleIfExists(), m_icon.empty() ? nullptr : m_icon.surface());
    }
}

void TApplication::ApplyTaskbar()
{
    // Without a main window the title just stays in m_title; FormCreatedBase calls again once the
    // window exists.
    if (!m_main_form || !m_main_form->HandleIfExists())
        return;
    m_taskbar_window = m_main_form->HandleIfExists();
    m_desktop.set_taskbar_entry(m_taskbar_window, m_title);
}

// The first form to come here becomes the main form, and later ones change nothing. Its window is
// created at once, because ApplyTaskbar does nothing without a handle.
void TApplication::FormCreatedBase(TCustomForm* form)
{
    if (m_main_form)
        return;
    m_main_form = form;
    form->HandleNeeded();
    ApplyTaskbar();
}

void TApplication::InstallSignals()
{
    if (m_signals_installed)
        return;
    // Set before the handlers are installed, as a signal may arrive right after sigaction.
    // RestoreSignals goes the other way: handlers first, then the pointer.
    g_wake_desktop = &m_desktop;
    struct sigaction action { };
    action.sa_handler = on_session_end;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_old_term);
    sigaction(SIGHUP, &action, &m_old_hup);
    m_signals_installed = true;
}

void TApplication::RestoreSignals()
{
    if (!m_signals_installed)
        return;
    sigaction(SIGTERM, &m_old_term, nullptr);
    sigaction(SIGHUP, &m_old_hup, nullptr);
    g_wake_desktop = nullptr;
    m_signals_installed = false;
}

// Returns at once when no main form was created. An exception from the first Show is not caught
// here and goes to the caller; the guard resets m_running in that case as well.
void TApplication::Run()
{
    m_running = true;
    struct Guard {
        TApplication& app;
        ~Guard() { app.m_running = false; }
    } guard { *this };
    if (!m_main_form)
        return;
    m_main_form->Show();
    while (!Terminated()) {
        try {
            HandleMessage();
        } catch (...) {
            // Dispatch already catches what handlers throw, so this is for the rest of
            // HandleMessage, such as Idle or a failing wait.
            HandleException(this);
        }
    }
}

bool TApplication::Terminated() const
{
    // The signal flag is read directly, so the loop ends even if Take or WaitMessage has not yet
    // copied it into m_terminated.
    return m_terminated || s_session_end;
}

void TApplication::Terminate()
{
    PostQuitMessage();
}

// The quit waits its turn: messages queued before it are still dispatched, and m_terminated is set
// only when it reaches the front.
void TApplication::PostQuitMessage()
{
    Message m;
    m.kind = Message::Kind::Quit;
    m_queue.push_back(std::move(m));
}

void TApplication::PostMessage(std::function<void()> call)
{
    Message m;
    m.kind = Message::Kind::Call;
    m.call = std::move(call);
    m_queue.push_back(std::move(m));
}

// Held apart from the queue: such a call runs only when no message and no paint is left, so it
// sees the windows painted.
void TApplication::PostAfterPaint(std::function<void()> call)
{
    m_after_paint.push_back(std::move(call));
}

// The order of service is queue, then paints, then after-paint calls. The desktop is asked for
// more only when the queue is empty, and always before a paint, so input goes ahead of painting.
bool TApplication::Take(Message& m)
{
    if (s_session_end)
        m_terminated = true;
    if (m_queue.empty())
        Pump();
    if (!m_queue.empty()) {
        m = std::move(m_queue.front());
        m_queue.pop_front();
        return true;
    }
    if (!m_paint_pending.empty()) {
        m.kind = Message::Kind::Paint;
        // The target stays in the list; Dispatch removes it through PaintDone just before
        // painting.
        m.target = m_paint_pending.front();
        return true;
    }
    if (!m_after_paint.empty()) {
        m.kind = Message::Kind::Call;
        m.call = std::move(m_after_paint.front());
        m_after_paint.pop_front();
        return true;
    }
    return false;
}

bool TApplication::ProcessMessage()
{
    Message m;
    if (!Take(m))
        return false;
    ++m_counters.messages;
    Dispatch(m);
    return true;
}

// Goes on until Take finds nothing. A Quit met on the way sets m_terminated but does not stop this
// loop, and a handler that posts a new message each time keeps it running.
void TApplication::ProcessMessages()
{
    while (ProcessMessage()) { }
}

void TApplication::Pump()
{
    // The events handed on before an error are queued already; the error is reported like a
    // handler's, and the loop that asked goes on.
    try {
        m_desktop.pump();
    } catch (...) {
        HandleException(this);
    }
}

bool TApplication::MessagePending()
{
    if (m_queue.empty())
        Pump();
    return !m_queue.empty() || !m_paint_pending.empty() || !m_after_paint.empty();
}

void TApplication::WaitMessage()
{
    // The flag is checked on both sides of the wait: the signal may have come before it, or may be
    // what ended it through wake().
    if (s_session_end) {
        m_terminated = true;
        return;
    }
    m_desktop.wait(-1);
    if (s_session_end)
        m_terminated = true;
}

void TApplication::HandleMessage()
{
    if (ProcessMessage())
        return;
    Idle();
    // Idle may have posted calls or requested paints, so the check is repeated; sleeping without
    // it could leave that work undone until the next outside event.
    if (!Terminated() && !MessagePending())
        WaitMessage();
}

void TApplication::Dispatch(Message& m)
{
    switch (m.kind) {
    case Message::Kind::Quit:
        m_terminated = true;
        break;
    case Message::Kind::Paint:
        // Removed before painting, not after: a repaint requested from within PaintWindow is then
        // kept as a new one, and a paint that throws is not tried again endlessly.
        PaintDone(m.target);
        ++m_counters.paints;
        try {
            m.target->PaintWindow();
        } catch (...) {
            HandleException(this);
        }
        break;
    case Message::Kind::Call:
        try {
            if (m.call)
                m.call();
        } catch (...) {
            HandleException(this);
        }
        break;
    case Message::Kind::Input:
        try {
            DispatchInput(m.event);
        } catch (...) {
            HandleException(this);
        }
        break;
    }
}

void TApplication::DispatchInput(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    // While a popup holds the input, keys and mouse events meant for other windows go to it. If it
    // has no registered target, events take their normal way.
    if (m_input_popup && e.window != m_input_popup && TargetOf(m_input_popup)) {
        switch (e.type) {
        case Type::KeyDown:
        case Type::KeyUp:
        case Type::MouseMove:
        case Type::MouseDown:
        case Type::MouseUp:
        case Type::MouseDoubleClick: {
            // Input that reached the queue before the grab began is the popup's as well.
            desktop::Event to_popup = e;
            to_popup.window = m_input_popup;
            // pos is relative to the window the event was sent to, so it is worked out again:
            // screen position (310, 250) with the popup's origin at (300, 200) gives (10, 50).
            // Keys need no position.
            if (e.type != Type::KeyDown && e.type != Type::KeyUp)
                to_popup.pos = e.screen_pos - m_desktop.bounds(m_input_popup).origin();
            TargetOf(m_input_popup)->HandleEvent(to_popup);
            return;
        }
        default:
            break;
        }
    }
    switch (e.type) {
    case Type::SessionEnd:
        m_terminated = true;
        return;
    case Type::SettingsChanged:
    case Type::WorkAreaChanged: {
        if (e.type == Type::SettingsChanged)
            RefreshFormatSettings();
        // Every window hears of it; a window may go away while another handles it.
        std::vector<std::pair<desktop::WindowId, WindowTarget*>> targets = m_targets;
        for (auto& [id, target] : targets) {
            // Comparing the target as well as the id also skips a window whose id was registered
            // anew for another target during the loop.
            if (TargetOf(id) == target)
                target->HandleEvent(e);
        }
        return;
    }
    case Type::TrayMouseDown:
    case Type::TrayMouseUp:
    case Type::TrayDoubleClick: {
        auto it = std::find_if(m_trays.begin(), m_trays.end(), [&](auto& t) { return t.first == e.tray; });
        // The icon may have been unregistered while its event was queued; the event is then
        // dropped.
        if (it != m_trays.end())
            it->second->HandleEvent(e);
        return;
    }
    case Type::TrayHostChanged: {
        std::vector<std::pair<desktop::TrayIconId, WindowTarget*>> trays = m_trays;
        for (auto& tray : trays) {
            WindowTarget* target = tray.second; // named, not bound: clang 14 cannot capture a binding
            // The check is by target, not by id: a handler may register its icon again under a new
            // id, and such a target must still hear of the change.
            bool still
                = std::any_of(m_trays.begin(), m_trays.end(), [&](auto& t) { return t.second == target; });
            if (still)
                target->HandleEvent(e);
        }
        return;
    }
    case Type::Activate:
        // Recorded before the window's handler runs, so ActiveForm already gives the new form
        // there.
        if (TargetOf(e.window))
            m_active_window = e.window;
        break;
    case Type::Deactivate:
        // Cleared only if it is still this window. When the activation of B is handled before the
        // deactivation of A, B stays active.
        if (m_active_window == e.window)
            m_active_window = 0;
        break;
    default:
        break;
    }
    if (WindowTarget* target = TargetOf(e.window))
        target->HandleEvent(e);
}

void TApplication::RegisterWindow(desktop::WindowId id, WindowTarget* target)
{
    // Keeps ids unique in the list. For an id already present this also discards its queued input
    // and its old target's pending paint.
    UnregisterWindow(id);
    m_targets.emplace_back(id, target);
}

void TApplication::UnregisterWindow(desktop::WindowId id)
{
    auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](auto& t) { return t.first == id; });
    if (it == m_targets.end())
        return;
    // Every trace of the window goes here, as the target may be deleted next: a pending paint left
    // behind would call through a dangling pointer.
    PaintDone(it->second);
    m_targets.erase(it);
    if (m_active_window == id)
        m_active_window = 0;
    if (m_input_popup == id)
        m_input_popup = 0;
    // Input already queued for the window has nowhere to go.
    std::erase_if(
        m_queue, [&](const Message& m) { return m.kind == Message::Kind::Input && m.event.window == id; });
}

void TApplication::RegisterTray(desktop::TrayIconId id, WindowTarget* target)
{
    UnregisterTray(id);
    m_trays.emplace_back(id, target);
}

void TApplication::UnregisterTray(desktop::TrayIconId id)
{
    // Queued tray events are left alone; DispatchInput finds no target for them and ignores them.
    std::erase_if(m_trays, [&](auto& t) { return t.first == id; });
}

WindowTarget* TApplication::TargetOf(desktop::WindowId id) const
{
    if (id == 0)
        return nullptr;
    auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](auto& t) { return t.first == id; });
    return it == m_targets.end() ? nullptr : it->second;
}

void TApplication::PaintRequested(WindowTarget* target)
{
    // A target is listed once however often it asks, so ten requests between two paints cost one
    // PaintWindow.
    if (std::find(m_paint_pending.begin(), m_paint_pending.end(), target) == m_paint_pending.end())
        m_paint_pending.push_back(target);
}

void TApplication::PaintDone(WindowTarget* target)
{
    std::erase(m_paint_pending, target);
}

void TApplication::AddForm(TCustomForm* form)
{
    m_forms.push_back(form);
}

void TApplication::RemoveForm(TCustomForm* form)
{
    std::erase(m_forms, form);
    // With this empty again, the next form that goes through FormCreatedBase becomes the main
    // form.
    if (m_main_form == form)
        m_main_form = nullptr;
}

TCustomForm* TApplication::ActiveForm() const
{
    for (TCustomForm* f : m_forms) {
        // The first test keeps a form without a window from matching when m_active_window is 0,
        // meaning none.
        if (f->HandleIfExists() && f->HandleIfExists() == m_active_window)
            return f;
    }
    return nullptr;
}

void TApplication::CancelCapture()
{
    // Works on a copy, because cancelling may close windows and so change m_targets.
    std::vector<std::pair<desktop::WindowId, WindowTarget*>> targets = m_targets;
    for (auto& [id, target] : targets) {
        if (TargetOf(id) == target)
            target->CancelWindowMode();
    }
}

void TApplication::Teardown()
{
    if (m_torn_down)
        return;
    // Set before any work, so a second call, even one made while components are being destroyed,
    // returns at once.
    m_torn_down = true;
    for (TCustomForm* f : m_forms) {
        if (f->HandleIfExists() && f->Visible())
            m_desktop.hide_window(f->HandleIfExists());
    }
    DestroyComponents();
    m_main_form = nullptr;
    // Cleared after the components are gone, since their destruction may still post calls or
    // request paints, which nobody should run now.
    m_queue.clear();
    m_after_paint.clear();
    m_paint_pending.clear();
}

std::string ExceptionBoxText(const std::string& message)
{
    // Adds a full stop when the last byte sorts after '.', as letters and digits do: "File not
    // found" gets one, "Done!" and "(none)" do not. The cast makes the bytes of UTF-8 letters
    // count as large instead of negative.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

void TApplication::ShowException(const sys::Exception& e)
{
    MessageBox(ExceptionBoxText(e.Message()), m_title.substr(0, 255));
}

// Has to be called from a catch block: it throws the current exception again to learn its type,
// and does nothing when there is none.
void TApplication::HandleException(TObject*)
{
    if (!std::current_exception())
        return;
    // Done before any box opens, so that no window is left holding the mouse or in the middle of a
    // drag while the user answers it.
    CancelCapture();
    try {
        // EAbort ends quietly, without a box; its clause must stay ahead of the general one.
        throw;
    } catch (const EAbort&) {
        return;
    } catch (const sys::Exception& e) {
        ShowException(e);
    } catch (...) {
        MessageBox(GenericErrorText(), "Application Error");
    }
}

std::string GenericErrorText()
{
    // Like HandleException, this needs an exception being handled: the bare throw below would
    // otherwise end the program.
    std::string type = current_exception_type_name();
    std::string message;
    const void* address = nullptr;
    try {
        throw;
    } catch (const sys::Exception& e) {
        message = e.Message();
        address = e.address();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    std::uintptr_t offset = 0;
    Dl_info info {};
    // The module's load address is taken off, so the number stays the same from run to run:
    // 0x7f0000401a2b with base 0x7f0000400000 prints as 00001A2B. Exceptions without an address
    // print 00000000.
    if (address && dladdr(address, &info) && info.dli_fbase)
        offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char hex[32];
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(offset));
    std::string stop = !message.empty() && message.back() != '.' ? "." : "";
    return "Exception " + type + " in module " + executable_name() + " at " + hex + ".\r\n" + message + stop
        + "\r\n";
}

int RunProgram(desktop::Desktop& d, const std::function<void()>& main_block)
{
    TApplication app(d);
    try {
        main_block();
    } catch (...) {
        // Built before the box is tried, because inside the inner catch the current exception
        // would be the box's own failure.
        std::string text = GenericErrorText();
        try {
            MessageBox(text, "Application Error", false);
        } catch (...) {
            // The box itself failed (no display left): the text goes to the standard error instead.
            std::fputs(text.c_str(), stderr);
        }
        app.Teardown();
        return 1;
    }
    // Components are destroyed here, before the result is returned; the destructor then has only
    // the signals, the sink and the global pointer to put back.
    app.Teardown();
    return 0;
}

} // namespace fw
