#pragma once

// The application object and the message queue.
//
// One queue per process, on the one UI thread. Every loop (Run, ProcessMessages, a modal showing,
// a message box, a popup menu's loop) is built on two primitives: take one message (never blocks)
// and wait for one. What a take returns, in this order of preference:
//   1. the oldest waiting message: posted calls, the quit message and input from the desktop, in
//      the order they reached the queue; the desktop is pumped only when the queue is empty, so
//      posted messages go ahead of input that the desktop still holds;
//   2. a paint of a window with an invalid part, only when nothing of 1 waits;
//   3. an after-paint call, only when nothing of 1 or 2 waits.
// Loops nest: a handler may call ProcessMessages or show a form modally, and messages are handled
// inside it. A quit taken by any loop sets the terminated flag, which only the main loop and the
// modal loops test. SIGTERM and SIGHUP (the session ending) set the flag too, and wake the wait;
// their handler is in place for the application object's whole life, start-up and teardown included.
// Errors that the desktop raises while the queue takes its events go to HandleException.

#include "platform/desktop/desktop.h"
#include "platform/framework/component.h"
#include "platform/framework/control.h"
#include "platform/graphics/graphics.h"

#include <csignal>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace fw {

class WindowTarget;

class TApplication : public TComponent {
public:
    // The desktop must outlive the application object. Sets the global Application.
    explicit TApplication(desktop::Desktop&);
    ~TApplication() override; // tears down what Teardown has not

    desktop::Desktop& Desktop() const { return m_desktop; }

    // Runs the optional initialisation hook; nothing is installed by default.
    void Initialize();
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string&);
    // The program icon: the taskbar entry's and every window's that has none of its own.
    const gfx::Image& Icon() const { return m_icon; }
    void SetIcon(gfx::Image);

    // Stores the new form in reference before its constructor runs, and clears it when the
    // constructor throws (the exception goes on). The first form created becomes the main form,
    // and its window is created at once, hidden.
    template <class T> void CreateForm(T*& reference);
    TCustomForm* MainForm() const { return m_main_form; }

    // Shows the main form and handles messages until the terminated flag is set.
    void Run();
    bool Running() const { return m_running; }
    // Handles every waiting message and returns when none is left; never waits, never idles.
    void ProcessMessages();
    // One message if one waits, else the idle step and a wait for one.
    void HandleMessage();
    // Posts the quit message.
    void Terminate();
    bool Terminated() const;

    // Default exception handling for the exception being handled (call inside a catch block).
    void HandleException(TObject* Sender);
    // The message box of the default handling for one Exception.
    void ShowException(const sys::Exception&);

    // Hides every form, then destroys the forms, the last created first.
    void Teardown();

    // The queue.
    void PostMessage(std::function<void()>);
    // Delivered only when no other message and no paint waits.
    void PostAfterPaint(std::function<void()>);
    // Posts the quit message directly (as the system would).
    void PostQuitMessage();
    // Takes one message and handles it; false when none waits.
    bool ProcessMessage();
    // Blocks until something may be taken (or a wake).
    void WaitMessage();
    // Whether a take would find something (pumps the desktop).
    bool MessagePending();

    // Windows of the tool and where their input goes.
    void RegisterWindow(desktop::WindowId, WindowTarget*);
    void UnregisterWindow(desktop::WindowId);
    // Tray icons and where their events go.
    void RegisterTray(desktop::TrayIconId, WindowTarget*);
    void UnregisterTray(desktop::TrayIconId);
    WindowTarget* TargetOf(desktop::WindowId) const;
    // A target's window has an invalid part: it will get PaintWindow when nothing else waits.
    void PaintRequested(WindowTarget*);
    void PaintDone(WindowTarget*);

    // The forms, in creation order (message boxes included while they are up).
    const std::vector<TCustomForm*>& Forms() const { return m_forms; }
    void AddForm(TCustomForm*);
    void RemoveForm(TCustomForm*);
    // The active window as the tool has seen it (0: none of the tool's).
    desktop::WindowId ActiveWindow() const { return m_active_window; }
    TCustomForm* ActiveForm() const;
    void SetActiveWindow(desktop::WindowId id) { m_active_window = id; }

    // Ends any mouse capture in the tool: the holder is told to cancel its mode.
    void CancelCapture();
    // The popup that holds the desktop's input grab (0: none). While one does, every key event and
    // every press, release and move of the mouse goes to it, also what was queued for another
    // window before the grab began; mouse positions are given in the popup's coordinates.
    void SetInputPopup(desktop::WindowId id) { m_input_popup = id; }
    desktop::WindowId InputPopup() const { return m_input_popup; }

    // Counts of what the queue has delivered, for tests.
    struct Counters {
        int messages = 0;
        int paints = 0;
    };
    const Counters& counters() const { return m_counters; }

    // The session's end as the signal handler records it.
    static volatile std::sig_atomic_t s_session_end;

private:
    struct Message {
        enum class Kind { Call, Quit, Input, Paint };
        Kind kind = Kind::Call;
        WindowTarget* target = nullptr;
        std::function<void()> call;
        desktop::Event event;
    };
    class Sink;

    bool Take(Message&);
    void Dispatch(Message&);
    void DispatchInput(const desktop::Event&);
    void Pump();
    void Idle() { }
    void ApplyTaskbar();
    void InstallSignals();
    void RestoreSignals();
    void FormCreatedBase(TCustomForm*);

    desktop::Desktop& m_desktop;
    std::unique_ptr<Sink> m_sink;
    std::string m_title;
    gfx::Image m_icon;
    TCustomForm* m_main_form = nullptr;
    bool m_running = false;
    bool m_terminated = false;
    bool m_torn_down = false;
    std::deque<Message> m_queue;
    std::deque<std::function<void()>> m_after_paint;
    std::vector<WindowTarget*> m_paint_pending;
    std::vector<std::pair<desktop::WindowId, WindowTarget*>> m_targets;
    std::vector<std::pair<desktop::TrayIconId, WindowTarget*>> m_trays;
    std::vector<TCustomForm*> m_forms;
    desktop::WindowId m_active_window = 0;
    desktop::WindowId m_taskbar_window = 0;
    desktop::WindowId m_input_popup = 0;
    Counters m_counters;
    struct sigaction m_old_term { };
    struct sigaction m_old_hup { };
    bool m_signals_installed = false;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference)
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreatedBase(reference);
}

// The tool's error box: a modal window with the text, an error icon and one OK button, modal to
// every window of the tool, kept above the main form (owned), or a window of its own when
// owned is false (the start-up failure box). Returns 1 (OK), also when the application has been
// told to end while it was up.
int MessageBox(const std::string& text, const std::string& caption, bool owned = true);

// What a message box showed, reported to the observer as it comes up (tests).
struct MessageBoxInfo {
    std::string caption;
    std::string text;
    desktop::WindowId window = 0;
};
void SetMessageBoxObserver(std::function<void(const MessageBoxInfo&)>);

// The default handling's text: the message, with a full stop when its last character's code is
// greater than that of the full stop.
std::string ExceptionBoxText(const std::string& message);

// The generic error box's text for the exception being handled (call inside a catch block):
// "Exception <class> in module <file> at <address>.\r\n<message><full stop>\r\n".
std::string GenericErrorText();

// The whole program: creates the application object on the desktop, runs main_block (Initialize,
// Title, CreateForm, Run) and tears down. An exception escaping main_block shows the generic
// "Application Error" box, and the result is 1 after teardown; else 0.
int RunProgram(desktop::Desktop&, const std::function<void()>& main_block);

} // namespace fw
