#pragma once

// Drawing from a skin: the window frame, push buttons and popup menus as the skin's objects and
// images give them. A SkinLook is built once from a read skin (the engine holds it); it hands out
// one painter per skin object, looked up by name without regard to case. A lookup gives nullptr
// when the engine is unset, holds no skin, or the skin has no usable object of that name: the
// control then draws itself plainly.
//
//   FrameSkin   the skin's Form object: insets, client colour, window shape, hit rectangles, and the
//               frame painted in a given state (active, title, icon, caption buttons' faces)
//   ButtonSkin  the skin's Button object: a face per state and the caption's font and colour
//   MenuSkin    the skin's PopupMenu object: ground, outline, items, highlight
//
// Painters never throw for a state they are given; geometry is in the window's (or control's)
// coordinates with the origin at its top-left corner.

#include "platform/framework/control.h"
#include "platform/framework/controls/menu_window.h"
#include "platform/graphics/graphics.h"
#include "platform/skin/store/store.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

class TSeSkinEngine;

// The system's small-icon size: the system-menu icon is drawn at it.
inline constexpr int kSmallIconSize = 16;

// ---- The frame.

enum class CaptionButtonKind { Close, Maximize, Minimize, Rollup, Tray, Help };
// A caption button's face: Inactive is the face in an inactive window (it wins over Hot).
enum class CaptionButtonState { Normal, Hot, Pressed, Inactive };

struct CaptionButtonFace {
    CaptionButtonKind kind = CaptionButtonKind::Close;
    CaptionButtonState state = CaptionButtonState::Normal;
};

// What the frame shows; the frame component fills it in from its window and its own state.
struct FrameLookState {
    bool active = true;
    std::string_view caption;
    // The system-menu icon (the window's, else the application's), scaled to kSmallIconSize; null
    // or empty: no icon.
    const gfx::Image* icon = nullptr;
    // The caption buttons that show, from the right: the first stands right-most.
    std::span<const CaptionButtonFace> buttons;
    bool maximized = false; // the maximise button shows the restore glyph
    bool rolled_up = false; // the roll-up button shows the roll-down glyph
};

class FrameSkin {
public:
    // Caption bar and borders: 29 at the top, 5 on the other sides with this skin.
    fw::FrameInsets Insets() const { return m_insets; }
    // The colour painted behind the controls of the client area.
    gfx::Color ClientColor() const { return m_client_colour; }

    // The window's shape for a window of this size: the rectangles that make up its opaque area
    // (the rounded top corners' transparent pixels left out). Give it to Desktop::set_shape.
    std::vector<desktop::Rect> Shape(desktop::Size window) const;

    // Hit rectangles, window coordinates.
    desktop::Rect CaptionRect(desktop::Size window) const; // the whole caption bar
    desktop::Rect SysMenuIconRect(desktop::Size window) const;
    // The index-th caption button from the right (0: right-most).
    desktop::Rect CaptionButtonRect(desktop::Size window, int index) const;
    // Where the title may run: after the icon, before the left-most of button_count buttons.
    desktop::Rect TitleRect(desktop::Size window, int button_count) const;

    // Paints caption bar, borders, icon, title and caption buttons over the whole window
    // rectangle (the client area is left alone).
    void Paint(gfx::Canvas&, desktop::Rect window, const FrameLookState&) const;
    // One caption button's face and glyph at a place (used by Paint; also for a repaint of one).
    void PaintCaptionButton(
        gfx::Canvas&, desktop::Rect place, CaptionButtonFace, bool maximized, bool rolled_up) const;

    // The title as drawn into a width: cut with the skin's ellipsis when it does not fit.
    std::string FitTitle(std::string_view caption, int width) const;
    const gfx::Font& TitleFont() const { return m_title_font; }

    struct Images;
    explicit FrameSkin(std::shared_ptr<const Images>, fw::FrameInsets, gfx::Color client);

private:
    std::shared_ptr<const Images> m_images;
    fw::FrameInsets m_insets;
    gfx::Color m_client_colour;
    gfx::Font m_title_font;
};

// ---- Push buttons.

enum class ButtonState { Normal, Hot, Pressed, Focused, Disabled };

class ButtonSkin {
public:
    // The face (border, inner edge and ground) filling the rectangle.
    void PaintFace(gfx::Canvas&, desktop::Rect, ButtonState) const;
    // The caption's colour in a state, and the skin's font (Tahoma -11) in place of the control's.
    gfx::Color TextColor(ButtonState) const;
    const gfx::Font& Font() const { return m_font; }

    struct Images;
    explicit ButtonSkin(std::shared_ptr<const Images>, gfx::Font);

private:
    std::shared_ptr<const Images> m_images;
    gfx::Font m_font;
};

// ---- Popup menus and the system menu.

struct MenuItemLook {
    std::string_view caption;
    std::string_view shortcut; // drawn right-aligned; empty: none
    bool enabled = true;
    bool checked = false;
    bool highlighted = false; // the item under the mouse
    bool separator = false;
    bool submenu = false;
};

class MenuSkin {
public:
    int ItemHeight() const { return m_item_height; } // 21
    int SeparatorHeight() const { return m_separator_height; }
    // The outline around the items: one pixel on each side.
    fw::FrameInsets Margins() const { return m_margins; }
    int TextLeft() const { return m_text_left; } // from the item's left edge
    const gfx::Font& Font() const { return m_font; } // Tahoma -11

    // The white ground and the grey outline over the whole menu rectangle.
    void PaintGround(gfx::Canvas&, desktop::Rect menu) const;
    // One item (or separator) in its rectangle, inside the margins.
    void PaintItem(gfx::Canvas&, desktop::Rect item, const MenuItemLook&) const;

    struct Images;
    MenuSkin(std::shared_ptr<const Images>, gfx::Font, int item_height, int separator_height, int text_left,
        fw::FrameInsets margins);

private:
    std::shared_ptr<const Images> m_images;
    gfx::Font m_font;
    int m_item_height;
    int m_separator_height;
    int m_text_left;
    fw::FrameInsets m_margins;
};

// ---- The look of one skin: painters by object name.

class SkinLook {
public:
    explicit SkinLook(const SkinData&);
    ~SkinLook();
    SkinLook(const SkinLook&) = delete;
    SkinLook& operator=(const SkinLook&) = delete;

    // nullptr when the skin has no such object (or it lacks what the painter needs).
    const FrameSkin* Frame(std::string_view object) const;
    const ButtonSkin* Button(std::string_view object) const;
    const MenuSkin* Menu(std::string_view object = "PopupMenu") const;

    struct Entries;

private:
    std::unique_ptr<Entries> m_entries;
};

// The painters of an engine's skin; nullptr for an unset engine, an engine without a skin, or a
// skin without the object.
const FrameSkin* frame_skin(const TSeSkinEngine*, std::string_view object);
const ButtonSkin* button_skin(const TSeSkinEngine*, std::string_view object);
const MenuSkin* menu_skin(const TSeSkinEngine*, std::string_view object = "PopupMenu");

// Gives a menu style the skin's PopupMenu metrics and painter (a caption's text after a tab is its
// shortcut, drawn right-aligned); leaves the style as it is and returns false without one.
bool apply_menu_skin(const TSeSkinEngine*, fw::MenuStyle&);

} // namespace skin
