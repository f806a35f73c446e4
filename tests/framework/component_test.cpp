/*
 * Checks ownership and naming of components, property lookup through the class hierarchy, and the
 * way input travels through nested controls. The first tests work on bare objects, without a
 * desktop. The Routing tests build a form holding a panel that holds a button, queue input on the
 * headless desktop and let app.ProcessMessages deliver it before they look at focus, menus or
 * keys. Nothing queued takes effect until that call, so each check follows one.
 */
#include "fixture.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"

namespace fw::testing {
namespace {

TEST(Component, FreesWhatItOwnsLastCreatedFirst)
{
    std::vector<std::string> log;
    struct Logged : TComponent {
        Logged(TComponent* owner, std::string n, std::vector<std::string>& l)
            : TComponent(owner)
            , name(std::move(n))
            , log(l)
        {
        }
        // Writes to a vector outside the object, which therefore has to outlive the whole
        // component tree; that is why root lives in an inner block.
        ~Logged() override { log.push_back(name); }
        std::string name;
        std::vector<std::string>& log;
    };
    {
        TComponent root(nullptr);
        auto* a = new Logged(&root, "a", log);
        new Logged(a, "a.child", log);
        new Logged(&root, "b", log);
        a->SetName("First");
        // Names are matched without regard to case, and a second component of the same owner can't
        // take a name already in use. The count of 2 covers only what root owns directly: a.child
        // belongs to a.
        EXPECT_EQ(root.FindComponent("first"), a);
        EXPECT_THROW(root.Components(1)->SetName("First"), EComponentError);
        EXPECT_EQ(root.ComponentCount(), 2);
    }
    // Root frees b first because it was created last. The body of a's destructor then logs "a"
    // before the base class destructor frees a.child, so an owner comes before its own children
    // here.
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a", "a.child" }));
}

TEST(Component, PropertiesAreFoundThroughTheBaseClasses)
{
    const ClassInfo& form = TForm::StaticClass();
    for (const char* name : { "Caption", "Font.Height", "TabOrder", "ClientWidth", "PopupMenu", "OnClick" })
        EXPECT_NE(form.find_property(name), nullptr) << name;
    // The search goes from a class towards its bases, never down to derived ones, so a property
    // that TForm finds can be unknown to TControl.
    EXPECT_EQ(TControl::StaticClass().find_property("ClientWidth"), nullptr);
    EXPECT_TRUE(form.inherits_from(TWinControl::StaticClass()));
    EXPECT_EQ(*IdentToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(ColorToRGB(clBtnFace), gfx::Color::from_rgb(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clTeal), gfx::Color::from_rgb(0, 128, 128));
}

// Opens nothing; it records the screen position of each request, so a test can check both how
// often and where a menu would appear.
struct Menu : TComponent, PopupTarget {
    using TComponent::TComponent;
    std::vector<Point> opened;
    void Popup(int X, int Y) override { opened.push_back({ X, Y }); }
};

struct Routing : AppFixture {
    TestForm* form = nullptr;
    TestButton* button = nullptr;
    Menu* menu = nullptr;
    void SetUp() override
    {
        app.CreateForm(form);
        menu = new Menu(form);
        form->SetPopupMenu(menu);
        // The panel puts a level between button and form, so a click that ends at the form's menu
        // has to pass through a parent that has none.
        auto* panel = new TWinControl(form);
        panel->SetBounds(0, 0, 150, 80);
        panel->SetParent(form);
        button = new TestButton(form);
        button->SetBounds(10, 10, 50, 20);
        button->SetParent(panel);
        // An origin away from 0,0 makes client and screen coordinates differ, so a missing
        // conversion shows up in the positions compared.
        form->SetBounds(100, 100, 300, 200);
        form->Show();
        app.ProcessMessages();
    }
};

TEST_F(Routing, RightClickOnADisabledChildTravelsUpToTheForm)
{
    button->SetEnabled(false);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Point p = at(*button);
    desk.click(p, desktop::MouseButton::Right);
    app.ProcessMessages();
    // The menu opens at the screen point of the click itself, unchanged by the climb from the
    // button to the form.
    EXPECT_EQ(menu->opened, (std::vector<Point> { p }));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, OnlyALeftPressGivesAControlTheFocus)
{
    struct Press {
        desktop::MouseButton button;
        bool focuses;
        // A running total, not a count per press: the right press brings it to 1 and the two later
        // presses leave it there.
        std::size_t menus; // context menus opened so far
    };
    const Press cases[] = {
        { desktop::MouseButton::Right, false, 1 },
        { desktop::MouseButton::Middle, false, 1 },
        { desktop::MouseButton::Left, true, 1 },
    };
    for (const Press& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Removes the focus an earlier case may have given, so each press starts from the same
        // state.
        form->SetActiveControl(nullptr);
        desk.click(at(*button), c.button);
        app.ProcessMessages();
        EXPECT_EQ(button->Focused(), c.focuses);
        EXPECT_EQ(menu->opened.size(), c.menus);
    }
}

TEST_F(Routing, TheMenuKeyOpensAtTheClientAreasCorner)
{
    desk.key(desktop::Key::Menu);
    desk.key(desktop::Key::F10, desktop::kShift);
    app.ProcessMessages();
    Point corner = form->ClientToScreen({ 0, 0 });
    // Shift+F10 counts as the menu key too, hence two equal entries from two keys.
    EXPECT_EQ(menu->opened, (std::vector<Point> { corner, corner }));
}

TEST_F(Routing, TabMovesTheFocusAndKeysReachTheFocusedControl)
{
    auto* second = new TestButton(form);
    second->SetBounds(200, 10, 50, 20);
    second->SetParent(form);
    struct KeyLog : TestButton {
        using TestButton::TestButton;
        std::vector<desktop::Key> keys;
        void KeyDown(desktop::Key& key, TShiftState) override { keys.push_back(key); }
    };
    auto* third = new KeyLog(form);
    third->SetBounds(200, 40, 50, 20);
    third->SetParent(form);
    button->SetFocus();
    desk.key(desktop::Key::Tab);
    app.ProcessMessages();
    EXPECT_TRUE(second->Focused());
    // Both keys are queued before either is handled. Space must go to the control that has the
    // focus when it is delivered, not to the one that had it when it was pressed.
    desk.key(desktop::Key::Tab);
    desk.key(desktop::Key::Space);
    app.ProcessMessages();
    EXPECT_TRUE(third->Focused());
    // The Tab that moved the focus here isn't in the list: it is used up by the move.
    EXPECT_EQ(third->keys, (std::vector<desktop::Key> { desktop::Key::Space }));
    desk.key(desktop::Key::Tab, desktop::kShift);
    app.ProcessMessages();
    EXPECT_TRUE(second->Focused());
}

TEST_F(Routing, SettingsChangedReadsTheDecimalSeparatorAgain)
{
    char radix = '.';
    SetRadixSource([&] { return std::string(1, radix); });
    // The separator was read when the source was installed, so this change has no effect until the
    // settings event makes the framework read it again.
    radix = ',';
    desk.settings_changed();
    app.ProcessMessages();
    EXPECT_EQ(Format("%f", 2.5), "2,50");
    // The source refers to a local variable and must be removed before the test returns.
    SetRadixSource(nullptr);
}

} // namespace
} // namespace fw::testing
