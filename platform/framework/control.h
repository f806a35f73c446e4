#pragma once

// Controls and forms. Controls are windowless: only a form (and a popup) owns a desktop window.
// A form paints all of its controls into one image the size of its window and presents the part
// that was invalidated; a control's Invalidate only marks its rectangle, and the paint comes out of
// the message queue when nothing else waits.
//
//   TColor      a colour as forms store it: 0x00BBGGRR, or a system colour (clBtnFace ...)
//   TFont       a control's font; a change tells the control
//   TControl    bounds in its parent's client area, Enabled/Visible/Caption/Font/Color, mouse
//   TWinControl children in z-order (last on top), tab order and focus
//   TCustomForm the top-level window: its frame, client area, activation, showing, modality
//
// Setters return early when the value does not change; a change marks the control for repainting
// and nothing more. Events from the desktop reach a form through its message entry, which hands
// whatever a handler throws to the application's default exception handling.

#include "platform/desktop/desktop.h"
#include "platform/framework/component.h"
#include "platform/framework/window_target.h"
#include "platform/graphics/graphics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

using desktop::Point;
using desktop::Rect;

// Colours.
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

struct ColorName {
    std::string_view name;
    TColor value;
};
// Every colour that has a name, for reading and writing forms.
std::span<const ColorName> ColorNames();
std::optional<TColor> IdentToColor(std::string_view name); // case-insensitive
// The colour as drawn: system colours resolved; clNone and clDefault give black. Throws
// EConvertError for a system colour that does not exist.
gfx::Color ColorToRGB(TColor);

// Fonts.
enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3
};
using TFontStyles = unsigned;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;

class TFont {
public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string&);
    // Negative: the character height in pixels; positive: the cell height. Both are drawn here at
    // their absolute value.
    int Height() const { return m_height; }
    void SetHeight(int);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles);
    TColor Color() const { return m_color; }
    void SetColor(TColor);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch);

    // Takes every attribute of another font; one change notice when anything differs.
    void Assign(const TFont&);
    bool operator==(const TFont&) const;

    gfx::FontDesc Desc() const;
    // The resolved face (looked up once per change).
    const gfx::Font& Handle() const;

    // Called after each change.
    std::function<void()> OnChange;

private:
    void Changed();

    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
    TFontPitch m_pitch = TFontPitch::fpDefault;
    mutable std::optional<gfx::Font> m_handle;
};

// Shift state of mouse and key events: the desktop's modifier bits, and kDouble on the press that
// completes a double-click.
using TShiftState = unsigned;
inline constexpr TShiftState kDouble = 1u << 16;

class TWinControl;
class TCustomForm;

// A component that can be shown as a context menu at a screen position (the popup menus
// implement it). A control's PopupMenu that is one opens on a context-menu request.
class PopupTarget {
public:
    virtual void Popup(int X, int Y) = 0;

protected:
    ~PopupTarget() = default;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl*);
    void SetParentComponent(TComponent*) override;
    // The form this control lies on (itself for a form), or nullptr.
    TCustomForm* ParentForm() const;

    int Left() const { return m_bounds.x; }
    int Top() const { return m_bounds.y; }
    int Width() const { return m_bounds.width; }
    int Height() const { return m_bounds.height; }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    // In the parent's client area (a form: on the screen, frame included).
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    Rect BoundsRect() const { return m_bounds; }
    // The client area in the control's own coordinates.
    virtual Rect ClientRect() const { return { 0, 0, Width(), Height() }; }
    int ClientWidth() const { return ClientRect().width; }
    int ClientHeight() const { return ClientRect().height; }

    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool);
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the form too (the form itself counts when visible).
    bool Showing() const;

    const std::string& Caption() const { return m_caption; }
    virtual void SetCaption(const std::string&);

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }
    bool ParentFont() const { return m_parent_font; }
    void SetParentFont(bool);
    TColor Color() const { return m_color; }
    void SetColor(TColor);
    bool ParentColor() const { return m_parent_color; }
    void SetParentColor(bool);

    TComponent* PopupMenu() const { return m_popup_menu; }
    void SetPopupMenu(TComponent* menu) { m_popup_menu = menu; }
    std::intptr_t Tag() const { return m_tag; }
    void SetTag(std::intptr_t tag) { m_tag = tag; }
    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint) { m_hint = hint; }
    bool ShowHint() const { return m_show_hint; }
    void SetShowHint(bool show) { m_show_hint = show; }

    TNotifyEvent OnClick;
    virtual void Click();

    // Marks the whole control for repainting.
    void Invalidate();
    // Marks a rectangle of the control (its own coordinates) for repainting.
    void InvalidateRect(Rect);
    // Draws the control; the canvas's origin is the control's top-left corner and it is clipped to
    // the control. A TWinControl then paints its children over it.
    virtual void Paint(gfx::Canvas&) { }

    Point ClientToScreen(Point) const;
    Point ScreenToClient(Point) const;
    // The control's top-left corner in its form's window image.
    Point WindowOrigin() const;

    // Mouse capture inside the form: while set, the control takes every mouse event of the form.
    bool MouseCapture() const;
    void SetMouseCapture(bool);

    // Mouse input, in the control's coordinates.
    virtual void MouseDown(desktop::MouseButton, TShiftState, Point) { }
    virtual void MouseMove(TShiftState, Point) { }
    virtual void MouseUp(desktop::MouseButton, TShiftState, Point) { }
    virtual void DblClick() { }
    virtual void MouseEnter() { }
    virtual void MouseLeave() { }
    // Ends whatever a press started (the capture is being taken away).
    virtual void CancelMode() { }

    // A context-menu request at a screen position (a right-click or the menu key), which travels up
    // to the form: the first control on the way whose PopupMenu is a PopupTarget shows it. Returns
    // whether one did.
    virtual bool ContextPopup(Point screen);

protected:
    // Called after the change; the defaults invalidate.
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void BoundsChanged(Rect old_bounds);
    // The parent's font or colour changed; a control that follows it takes it.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();

    Rect m_bounds;

private:
    friend class TWinControl;
    friend class TCustomForm;

    TWinControl* m_parent = nullptr;
    bool m_enabled = true;
    bool m_visible = true;
    std::string m_caption;
    TFont m_font;
    bool m_parent_font = true;
    bool m_parent_color = true;
    bool m_taking_parent_font = false;
    TColor m_color = clBtnFace;
    TComponent* m_popup_menu = nullptr;
    std::intptr_t m_tag = 0;
    std::string m_hint;
    bool m_show_hint = false;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    // Children in z-order: the last is on top.
    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }
    void InsertControl(TControl*);
    void RemoveControl(TControl*);
    // The topmost visible child at a point of the client area, descending into children when deep.
    TControl* ControlAtPos(Point, bool allow_disabled, bool deep = false) const;

    int TabOrder() const;
    void SetTabOrder(int);
    bool TabStop() const { return m_tab_stop; }
    void SetTabStop(bool);
    // The windowed children in tab order.
    std::vector<TWinControl*> TabOrderList() const;

    // Showing, enabled up to the form, and the form enabled.
    virtual bool CanFocus() const;
    // Makes the control its form's active control, and takes the focus if the form is active.
    virtual void SetFocus();
    bool Focused() const;
    // The next (or previous) tab stop after current among this control's descendants, in tab order,
    // wrapping around; nullptr when there is none.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const;

    // Keys, delivered to the focused control. KeyDown may clear key to consume it.
    virtual void KeyDown(desktop::Key& key, TShiftState) { (void)key; }
    virtual void KeyUp(desktop::Key& key, TShiftState) { (void)key; }
    virtual void KeyPress(const std::string& text) { (void)text; }
    // Whether the control takes this key itself, ahead of the form's dialog keys (Tab, Return,
    // Escape, arrows).
    virtual bool WantsKey(desktop::Key, TShiftState) const { return false; }
    // Focus arrives and leaves.
    virtual void DoEnter() { }
    virtual void DoExit() { }
    // The form's focus moved to another control (never nullptr); told to every windowed control of
    // the form, so that buttons can follow which of them counts as focused or default.
    virtual void FocusChanged(TWinControl* focused) { (void)focused; }
    // Return or Escape, offered by the form to its windowed controls in the order of the component
    // tree; a control that takes it (and acts on it) returns true, and the key goes no further.
    virtual bool DialogKeyTaken(desktop::Key, TShiftState) { return false; }

protected:
    void FontChanged() override;
    void ColorChanged() override;
    void EnabledChanged() override;

private:
    friend class TControl;
    friend class TCustomForm;

    std::vector<TControl*> m_controls;
    std::vector<TWinControl*> m_tab_list;
    bool m_tab_stop = false;
};

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned {
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
    biMaximize = 1u << 2,
    biHelp = 1u << 3
};
using TBorderIcons = unsigned;
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const FrameInsets&) const = default;
};

// What draws and runs a form's frame (its caption and borders): the skinned frame component puts
// itself in place of the form's plain frame. All positions are in the window's coordinates.
class FormFrame {
public:
    virtual FrameInsets Insets() const = 0;
    virtual void PaintFrame(gfx::Canvas&, Rect window) = 0;
    // Mouse input on the frame (outside the client area, or anywhere while the frame holds the
    // pointer); returns whether the frame took it.
    virtual bool FrameMouse(const desktop::Event&) = 0;
    // Whether the frame holds the pointer (a drag of the caption or an edge).
    virtual bool FrameHoldsPointer() const = 0;
    virtual void FrameCancelMode() = 0;
    // The window became active or inactive, or its caption changed.
    virtual void FrameStateChanged() = 0;
    // The window system minimised the window or brought it back (from the taskbar, for instance).
    virtual void FrameIconified(bool iconified) { (void)iconified; }
    // A key pressed in the window, before the form's own handling; returns whether the frame took it.
    virtual bool FrameKey(const desktop::Event&) { return false; }
    // The colour behind the client area's controls, in place of the form's Color; none: the Color.
    virtual std::optional<gfx::Color> ClientColor() const { return std::nullopt; }

protected:
    ~FormFrame() = default;
};

class TCustomForm : public TWinControl, public WindowTarget {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    // The desktop window; created on first need (hidden).
    desktop::WindowId Handle();
    desktop::WindowId HandleIfExists() const { return m_window; }
    void HandleNeeded() { Handle(); }

    Rect ClientRect() const override;
    // The client area's place in the window.
    Point ClientOrigin() const { return { Insets().left, Insets().top }; }
    void SetClientWidth(int);
    void SetClientHeight(int);
    FrameInsets Insets() const;
    void SetFrame(FormFrame*); // nullptr: the plain frame
    FormFrame* Frame() const { return m_frame; }

    TFormBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TFormBorderStyle);
    TBorderIcons BorderIcons() const { return m_border_icons; }
    void SetBorderIcons(TBorderIcons icons) { m_border_icons = icons; }
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TFormStyle FormStyle() const { return m_form_style; }
    void SetFormStyle(TFormStyle style) { m_form_style = style; }
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool scaled) { m_scaled = scaled; }
    int PixelsPerInch() const { return m_pixels_per_inch; }
    void SetPixelsPerInch(int ppi) { m_pixels_per_inch = ppi; }
    int TextHeight() const { return m_text_height; }
    void SetTextHeight(int h) { m_text_height = h; }
    bool KeyPreview() const { return m_key_preview; }
    void SetKeyPreview(bool preview) { m_key_preview = preview; }
    bool OldCreateOrder() const { return m_old_create_order; }
    void SetOldCreateOrder(bool old) { m_old_create_order = old; }
    bool AutoScroll() const { return m_auto_scroll; }
    void SetAutoScroll(bool scroll) { m_auto_scroll = scroll; }
    // The window's own icon; empty: the application's.
    const gfx::Image& Icon() const { return m_icon; }
    void SetIcon(gfx::Image);

    TWinControl* ActiveControl() const { return m_active_control; }
    void SetActiveControl(TWinControl*);
    // Moves the focus to the next (or previous) tab stop.
    void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);
    bool Active() const { return m_active; }

    TModalResult ModalResult() const { return m_modal_result; }
    void SetModalResult(TModalResult result) { m_modal_result = result; }
    bool Modal() const { return m_modal; }

    void SetVisible(bool) override;
    void SetEnabled(bool) override;
    void SetCaption(const std::string&) override;
    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Shows the window and brings it to the front (activating it).
    void Show();
    void Hide() { SetVisible(false); }
    // Runs the modal loop and returns the modal result.
    virtual TModalResult ShowModal();
    // Asks the form whether it may close, then closes it as its action says; the main form asks
    // the application to terminate instead, and stays on the screen.
    void Close();
    virtual bool CloseQuery();
    // Makes the window the active one.
    void BringToFront();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // The form's message entry: handles one desktop event for its window, and hands whatever a
    // handler throws to the application's default exception handling.
    void HandleEvent(const desktop::Event&) override;
    // Paints the invalid part of the window and presents it; does nothing when none is invalid.
    void PaintWindow() override;
    bool PaintPending() const { return !m_invalid.empty(); }
    // Window coordinates.
    void InvalidateWindowRect(Rect);
    // The window's image (the size of the window), for tests and the frame.
    const gfx::Image& WindowImage() const { return m_image; }
    // The control that holds the mouse inside the form, or nullptr.
    TControl* CaptureControl() const { return m_capture; }
    void SetCaptureControl(TControl*);
    // Ends any capture in this form: the frame's and the control's.
    void CancelModes();
    void CancelWindowMode() override { CancelModes(); }
    // Called by the control's destructor.
    void ControlDestroyed(TControl*);

    // Keys that the form takes before the focused control: Tab moves the focus; the rules for
    // Return and Escape come with the buttons. Returns whether the key was taken.
    virtual bool DialogKey(desktop::Key, TShiftState);
    void KeyDown(desktop::Key& key, TShiftState) override { (void)key; }
    bool ContextPopup(Point screen) override;

    // The plain frame: a border and a caption bar drawn by the form itself.
    static constexpr int kPlainBorder = 3;
    static constexpr int kPlainCaption = 18;

protected:
    // What the desktop window is created with.
    virtual desktop::WindowParams CreateParams() const;
    // Reads the form's stored definition through the loader that the program set (nothing when
    // none is set). Called at the end of the derived class's constructor.
    void ReadFormResource(std::string_view class_name);
    virtual void DoClose(TCloseAction&);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activated() { }
    virtual void Deactivated() { }
    // Draws the plain frame.
    virtual void PaintPlainFrame(gfx::Canvas&, Rect window);
    void BoundsChanged(Rect old_bounds) override;

private:
    friend class TApplication;

    void CreateWindow();
    void MouseEvent(const desktop::Event&);
    void KeyEvent(const desktop::Event&);
    void SetActive(bool);
    void PaintControl(gfx::Canvas&, TControl&, Rect clip);
    void EnsureImage();
    void SetHover(TControl*);
    void NotifyFocusChanged(TWinControl*);
    // Scales the layout and fonts read from the form's definition to the display's DPI.
    void ScaleToDisplay();

    desktop::WindowId m_window = 0;
    gfx::Image m_image;
    Rect m_invalid; // window coordinates; the union of what was invalidated
    FormFrame* m_frame = nullptr;
    TFormBorderStyle m_border_style = TFormBorderStyle::bsSizeable;
    TBorderIcons m_border_icons = biSystemMenu | biMinimize | biMaximize;
    TPosition m_position = TPosition::poDesigned;
    TFormStyle m_form_style = TFormStyle::fsNormal;
    bool m_scaled = true;
    int m_pixels_per_inch = 96;
    int m_text_height = 13;
    bool m_key_preview = false;
    bool m_old_create_order = false;
    bool m_auto_scroll = true;
    gfx::Image m_icon;
    TWinControl* m_active_control = nullptr;
    bool m_focus_given = false; // some control of the window has had the focus
    bool m_active = false;
    TModalResult m_modal_result = mrNone;
    bool m_modal = false;
    bool m_show_when_loaded = false;
    bool m_placed = false; // the first showing has placed the window
    TControl* m_capture = nullptr;
    TControl* m_hover = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner)
        : TCustomForm(AOwner)
    {
    }
    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }
};

// Reads a form's stored definition into it: set by the program (the form reader); called by
// TCustomForm::ReadFormResource with the form and its class name.
using FormResourceLoader = std::function<void(TComponent& root, std::string_view class_name)>;
void SetFormResourceLoader(FormResourceLoader);

} // namespace fw
