// The skinned popup menu as a form's context menu: the choice runs as a posted call, after the menu
// window has gone and the windows beneath have repainted what it covered.

#include "menu_fixture.h"

#include "platform/skin/controls/skin_menu.h"

#include <string>
#include <vector>

namespace {

using desktop::Key;
using desktop::MouseButton;

struct PopupMenu : menu_testing::MenuFixture {
    skin::TSeSkinPopupMenu* menu = nullptr;
    std::vector<skin::TSeSkinItem*> items;
    std::vector<std::string> log;

    void SetUp() override
    {
        MenuFixture::SetUp();
        menu = new skin::TSeSkinPopupMenu(form);
        menu->SetDropShadow(true);
        menu->SetShadowWidth(4);
        for (const char* caption : { "Start", "Stop", "About", "Exit" }) {
            auto* item = new skin::TSeSkinItem(form);
            item->SetCaption(caption);
            item->OnClick = [this, caption](fw::TObject*) { log.push_back(caption); };
            menu->Items().Add(item);
            items.push_back(item);
        }
        form->SetPopupMenu(menu);
        form->on_paint = [this] { log.push_back("paint"); };
    }

    fw::Point inside() const { return form->ClientToScreen({ 50, 40 }); }

    void right_click(fw::Point p)
    {
        desk.mouse_move(p);
        desk.click(p, MouseButton::Right);
    }
};

TEST_F(PopupMenu, TheChoiceRunsAfterTheMenuHasGoneAndTheCoveredAreaIsRepainted)
{
    right_click(inside());
    fw::TObject* sender = nullptr;
    items[1]->OnClick = [&](fw::TObject* s) {
        sender = s;
        log.push_back("Stop");
        EXPECT_EQ(desk.input_grab(), 0u);
        EXPECT_EQ(desk.pointer_capture(), 0u);
        EXPECT_EQ(desk.stacking(), std::vector<desktop::WindowId> { form->Handle() });
        EXPECT_FALSE(form->PaintPending());
    };
    then([this] {
        EXPECT_EQ(desk.window(desk.input_grab())->bounds.origin(), inside());
        log.clear();
        desk.key(Key::Down);
        desk.key(Key::Down);
    });
    then([this] {
        EXPECT_TRUE(log.empty()); // nothing runs from inside the menu's loop
        desk.key(Key::Return);
    });
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string> { "paint", "Stop" }));
    EXPECT_EQ(sender, items[1]);
}

TEST_F(PopupMenu, EscapeAndAClickOutsideRunNothing)
{
    for (bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "click outside");
        right_click(inside());
        then([this, escape] {
            if (escape)
                desk.key(Key::Escape);
            else
                desk.click({ 20, 20 });
        });
        app.ProcessMessages();
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(desk.input_grab(), 0u);
        std::erase(log, "paint");
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(PopupMenu, OpeningCopiesItsBlendSettingsOntoItsItems)
{
    menu->SetPopupBlend(true);
    menu->SetPopupBlendValue(77);
    then([this] { desk.key(Key::Escape); });
    menu->Popup(300, 300);
    for (skin::TSeSkinItem* item : items) {
        EXPECT_TRUE(item->PopupBlend());
        EXPECT_EQ(item->PopupBlendValue(), 77);
    }
}

TEST_F(PopupMenu, AChoiceWhoseItemIsGoneBeforeDeliveryRunsNothing)
{
    // The menu opens, closes and posts its choice inside one message; an item goes before the
    // posted call is delivered. When another item goes, the choice still runs, so it was pending.
    struct Gone {
        const char* name;
        std::size_t deleted;
        std::vector<std::string> ran;
    };
    const Gone cases[] = {
        { "another item goes", 3, { "Start" } },
        { "the chosen item goes", 0, {} },
    };
    for (const Gone& c : cases) {
        SCOPED_TRACE(c.name);
        right_click(inside());
        bool opened = false;
        then([&] {
            opened = true;
            desk.key(Key::Down);
            desk.key(Key::Return);
        });
        while (!opened || desk.input_grab() != 0)
            ASSERT_TRUE(app.ProcessMessage());
        delete items[c.deleted];
        items[c.deleted] = nullptr;
        app.ProcessMessages();
        std::erase(log, "paint");
        EXPECT_EQ(log, c.ran);
        log.clear();
    }
}

// A right-click that waited while the first menu was open opens a second menu before the first
// one's choice is delivered; the choice then closes that menu before its command starts.
TEST_F(PopupMenu, AChoiceDeliveredInsideAnotherMenusLoopClosesThatMenuFirst)
{
    items[2]->OnClick = [&](fw::TObject*) {
        log.push_back("About");
        EXPECT_EQ(desk.input_grab(), 0u);
        EXPECT_EQ(desk.stacking(), std::vector<desktop::WindowId> { form->Handle() });
    };
    menu->OnPopup = [&](fw::TObject*) { log.push_back("opened"); };
    right_click(inside());
    then([this] {
        for (int i = 0; i < 3; ++i)
            desk.key(Key::Down);
        desk.key(Key::Return);
    });
    int second_menus = 0;
    form->on_paint = [&] {
        // The first menu has gone; a second right-click reaches the form ahead of the choice.
        if (second_menus++ == 0)
            right_click(inside());
    };
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string> { "opened", "opened", "About" }));
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(desk.input_grab(), 0u);
}

} // namespace
