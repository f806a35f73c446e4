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
    right_click(inside());
    bool opened = false;
    then([&] {
        opened = true;
        desk.key(Key::Down);
        desk.key(Key::Return);
    });
    // The menu opens, closes and posts its choice inside one message; the item goes before the
    // posted call is delivered.
    while (!opened || desk.input_grab() != 0)
        ASSERT_TRUE(app.ProcessMessage());
    delete items[0];
    app.ProcessMessages();
    std::erase(log, "paint");
    EXPECT_TRUE(log.empty());
}

} // namespace
