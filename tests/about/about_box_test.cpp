// The about box on the headless desktop, beside the main window as start-up creates them: its
// modal showing (centred, OK focused, the main window disabled), the ways it closes, a second
// About while it is shown, its panel and icon as drawn, and resizing.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"
#include "platform/system/scripted_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using desktop::Key;
using fw::Point;
using fw::Rect;

struct AboutBoxTest : ::testing::Test {
    desktop::HeadlessDesktop desk;
    fw::TApplication app { desk };
    // What the user does while the box is shown, one step each time the tool waits for input.
    std::vector<std::function<void()>> steps;
    std::size_t next_step = 0;
    std::vector<fw::MessageBoxInfo> boxes;

    void SetUp() override
    {
        app.SetTitle("Tickmeter");
        app.CreateForm(FormTickmeter);
        app.CreateForm(AboutBox);
        FormTickmeter->Show();
        app.ProcessMessages();
        fw::SetMessageBoxObserver([this](const fw::MessageBoxInfo& info) { boxes.push_back(info); });
        desk.on_idle = [this] {
            if (next_step < steps.size())
                return steps[next_step++]();
            // A box that will not close fails the test rather than hanging it; the close request
            // keeps the tool running for the cases after it.
            ADD_FAILURE() << "still waiting after the last step";
            if (next_step++ == steps.size())
                desk.request_close(AboutBox->Handle());
            else
                app.Terminate();
        };
    }
    void TearDown() override
    {
        fw::SetMessageBoxObserver(nullptr);
        desk.on_idle = nullptr;
    }

    // Shows the box with these steps and returns its modal result.
    int show(std::vector<std::function<void()>> s)
    {
        steps = std::move(s);
        next_step = 0;
        return AboutBox->ShowModal();
    }
    Point ok_centre() const { return AboutBox->OKButton->ClientToScreen({ 37, 12 }); }
    Rect box_on_screen() const { return desk.window(AboutBox->Handle())->bounds; }
    // The presented pixel at a point of the box's client area.
    std::uint32_t client_pixel(Point p) const
    {
        return desk.window_pixel(AboutBox->Handle(), AboutBox->ClientOrigin() + p);
    }
    // What holds whenever the box is up and waits for the user.
    void expect_shown_modally()
    {
        Rect r = box_on_screen();
        EXPECT_EQ(r.x, (1280 - AboutBox->Width()) / 2) << "centred on its outer size";
        EXPECT_EQ(r.y, (1024 - AboutBox->Height()) / 2);
        EXPECT_EQ(AboutBox->ClientWidth(), 298);
        EXPECT_EQ(AboutBox->ClientHeight(), 213);
        EXPECT_TRUE(AboutBox->Visible());
        EXPECT_TRUE(AboutBox->Modal());
        EXPECT_EQ(desk.active_window(), AboutBox->Handle());
        EXPECT_TRUE(AboutBox->OKButton->Focused());
        EXPECT_EQ(AboutBox->ActiveControl(), AboutBox->OKButton.get());
        EXPECT_FALSE(FormTickmeter->Enabled());
        EXPECT_FALSE(desk.window(FormTickmeter->Handle())->enabled);
    }
    void expect_hidden_and_main_window_back()
    {
        EXPECT_FALSE(AboutBox->Visible());
        EXPECT_FALSE(AboutBox->Modal());
        EXPECT_TRUE(FormTickmeter->Enabled());
        EXPECT_TRUE(desk.window(FormTickmeter->Handle())->enabled);
        EXPECT_EQ(desk.active_window(), FormTickmeter->Handle());
        EXPECT_FALSE(app.Terminated());
    }
};

TEST_F(AboutBoxTest, StartsHiddenAndIsTheSecondForm)
{
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(desk.window(AboutBox->Handle())->visible);
    ASSERT_EQ(app.Forms().size(), 2u);
    EXPECT_EQ(app.Forms()[1], AboutBox);
    EXPECT_EQ(app.MainForm(), FormTickmeter);
}

TEST_F(AboutBoxTest, EachWayOfClosingAtEveryShowing)
{
    // Between showings the user drags the box into the corner; the next showing centres it again.
    auto moved = [this] {
        desk.move_by_window_manager(AboutBox->Handle(), { 0, 0, AboutBox->Width(), AboutBox->Height() });
    };
    auto still_shown = [this] {
        EXPECT_TRUE(AboutBox->Visible());
        EXPECT_EQ(AboutBox->ModalResult(), fw::mrNone);
    };
    struct Way {
        const char* name;
        std::vector<std::function<void()>> then; // after the first look and the drag
        int result;
    } const ways[] = {
        { "Enter closes at once", { [this] { desk.key(Key::Return); } }, 1 },
        { "Space closes on its release",
            { [this] { desk.key_down(Key::Space, 0, " "); },
                [this, still_shown] {
                    still_shown();
                    desk.key_up(Key::Space);
                } },
            1 },
        { "Escape does nothing",
            { [this] { desk.key(Key::Escape); },
                [this, still_shown] {
                    still_shown();
                    desk.key(Key::Return);
                } },
            1 },
        { "a click on OK", { [this] { desk.click(ok_centre()); } }, 1 },
        { "a close request", { [this] { desk.request_close(AboutBox->Handle()); } }, 2 },
    };
    for (int round = 0; round < 2; ++round) {
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            std::vector<std::function<void()>> s;
            s.push_back([this, moved] {
                expect_shown_modally();
                moved();
            });
            s.insert(s.end(), way.then.begin(), way.then.end());
            EXPECT_EQ(show(s), way.result);
            EXPECT_EQ(next_step, s.size()) << "closed without waiting for more input";
            expect_hidden_and_main_window_back();
        }
    }
}

TEST_F(AboutBoxTest, AHundredShowingsLeaveNothingBehind)
{
    const desktop::WindowId id = AboutBox->Handle();
    const std::size_t windows = desk.stacking().size();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(show({ [this] { desk.key(Key::Return); } }), 1) << "showing " << i;
    app.ProcessMessages();
    EXPECT_EQ(desk.stacking().size(), windows);
    EXPECT_EQ(AboutBox->Handle(), id);
    EXPECT_EQ(app.Forms().size(), 2u);
    EXPECT_EQ(AboutBox->ComponentCount(), 8);
    expect_hidden_and_main_window_back();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AboutBoxTest, AboutWhileShownReportsTheErrorAndTheBoxStays)
{
    steps = {
        // The About command reaches the tool while the box is shown (as from the tray menu).
        [this] {
            expect_shown_modally();
            app.PostMessage([] { FormTickmeter->About1Click(FormTickmeter->About1); });
        },
        [this] {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Cannot make a visible window modal.");
            EXPECT_EQ(boxes[0].caption, "Tickmeter");
            EXPECT_TRUE(AboutBox->Visible());
            EXPECT_TRUE(AboutBox->Modal());
            desk.key(Key::Return); // closes the error box
        },
        [this] {
            EXPECT_EQ(boxes.size(), 1u);
            expect_shown_modally();
            desk.key(Key::Return);
        },
    };
    next_step = 0;
    FormTickmeter->About1Click(FormTickmeter->About1);
    EXPECT_EQ(next_step, 3u);
    expect_hidden_and_main_window_back();
}

TEST_F(AboutBoxTest, PanelAndIconAsDrawn)
{
    const std::uint32_t hi = fw::ColorToRGB(fw::clBtnHighlight).rgb;
    const std::uint32_t sh = fw::ColorToRGB(fw::clBtnShadow).rgb;
    const std::uint32_t face = fw::ColorToRGB(fw::clBtnFace).rgb;
    gfx::Image icon = gfx::decode_ico(fw::FindResource("MAINICON"));
    ASSERT_EQ(icon.width(), 32);
    ASSERT_EQ(icon.height(), 32);
    // The icon's area in the client: the panel at 8,8, the image at 8,8 in it.
    auto icon_area = [&](Point at) {
        for (int y = 0; y < 57; ++y) {
            for (int x = 0; x < 65; ++x) {
                std::uint32_t want = face;
                if (x < 32 && y < 32 && icon.pixel(x, y) >> 24 == 0xFF)
                    want = icon.pixel(x, y) & 0xFFFFFFu;
                ASSERT_EQ(client_pixel(at + Point { x, y }), want) << "icon area at " << x << "," << y;
            }
        }
    };
    auto panel = [&] {
        EXPECT_EQ(AboutBox->Panel1->Color(), fw::clBtnFace);
        struct {
            Point at;
            std::uint32_t colour;
        } const rows[] = {
            { { 8, 8 }, sh }, // outer bevel, lowered
            { { 8 + 280, 8 + 160 }, hi },
            { { 9, 9 }, hi }, // inner bevel, raised
            { { 8 + 279, 8 + 159 }, sh },
            { { 10, 10 }, face },
            { { 8 + 278, 8 + 158 }, face },
        };
        for (const auto& row : rows)
            EXPECT_EQ(client_pixel(row.at), row.colour) << row.at.x << "," << row.at.y;
    };
    show({
        [&] {
            panel();
            icon_area({ 16, 16 });
            // Resizing by the frame moves nothing: every control keeps its place from the top left.
            Rect r = box_on_screen();
            desk.move_by_window_manager(AboutBox->Handle(), { r.x, r.y, r.width + 60, r.height + 40 });
        },
        [&] {
            EXPECT_EQ(AboutBox->ClientWidth(), 298 + 60);
            struct {
                fw::TControl* control;
                Point at;
            } const rows[] = {
                { AboutBox->Panel1, { 8, 8 } },
                { AboutBox->ProgramIcon, { 8, 8 } },
                { AboutBox->ProductName, { 104, 16 } },
                { AboutBox->Comments, { 24, 72 } },
                { AboutBox->SeSkinLabel1, { 32, 128 } },
                { AboutBox->OKButton, { 111, 180 } },
            };
            for (const auto& row : rows)
                EXPECT_EQ(row.control->BoundsRect().origin(), row.at) << row.control->Name();
            EXPECT_EQ(AboutBox->Panel1->BoundsRect().size(), (desktop::Size { 281, 161 }));
            EXPECT_EQ(AboutBox->OKButton->BoundsRect().size(), (desktop::Size { 75, 25 }));
            panel();
            icon_area({ 16, 16 });
            desk.key(Key::Return);
        },
    });
}

TEST_F(AboutBoxTest, TextsAreSizedToTheirCaptions)
{
    // ProductName one line, Comments wrapped within 240, the credit line one line; left edges kept.
    struct {
        fw::TControl* label;
        Point at;
        int wrap_width; // 0: one line
    } const rows[] = {
        { AboutBox->ProductName, { 104, 16 }, 0 },
        { AboutBox->Comments, { 24, 72 }, 240 },
        { AboutBox->SeSkinLabel1, { 32, 128 }, 0 },
    };
    for (const auto& row : rows) {
        const gfx::Font& font = row.label->Font().Handle();
        std::vector<std::string> lines { row.label->Caption() };
        if (row.wrap_width)
            lines = font.wrap(row.label->Caption(), row.wrap_width);
        int width = 0;
        for (const std::string& line : lines)
            width = std::max(width, font.measure(line).width);
        Rect b = row.label->BoundsRect();
        EXPECT_EQ(b.origin(), row.at) << row.label->Name();
        EXPECT_EQ(b.height, static_cast<int>(lines.size()) * font.line_height()) << row.label->Name();
        if (row.wrap_width) {
            // A wrapped label keeps no more than its wrapping width and no less than its widest line.
            EXPECT_GE(b.width, width) << row.label->Name();
            EXPECT_LE(b.width, row.wrap_width) << row.label->Name();
        } else {
            EXPECT_EQ(b.width, width) << row.label->Name();
            EXPECT_LE(width, 240) << row.label->Name();
        }
    }
    // The texts fit in the panel above the credit line and the credit line inside the panel.
    Rect comments = AboutBox->Comments->BoundsRect();
    EXPECT_LE(comments.bottom(), AboutBox->SeSkinLabel1->Top());
    EXPECT_LE(AboutBox->SeSkinLabel1->BoundsRect().right(), AboutBox->Panel1->Width() - 2);
    EXPECT_LE(AboutBox->SeSkinLabel1->BoundsRect().bottom(), AboutBox->Panel1->Height() - 2);
    EXPECT_EQ(AboutBox->ProductName->Font().Height(), -24);
    EXPECT_EQ(AboutBox->Comments->Font().Height(), -19);
    EXPECT_EQ(AboutBox->SeSkinLabel1->Font().Height(), -13);
    for (fw::TControl* label :
        { static_cast<fw::TControl*>(AboutBox->ProductName), static_cast<fw::TControl*>(AboutBox->Comments),
            static_cast<fw::TControl*>(AboutBox->SeSkinLabel1) })
        EXPECT_EQ(label->Font().Color(), fw::clBlue) << label->Name();
}

TEST_F(AboutBoxTest, AboutWhileMeasuringPausesTheLoopUntilOk)
{
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped { system };
    std::vector<std::string> log;
    int measurements = 0;
    // Measurement n counts (1000 + n) * 500000 ticks: 100n.00 MHz. About is chosen during the second,
    // Stop during the third.
    system.on_sleep = [&](unsigned ms) {
        if (ms == 10) {
            ++measurements;
            system.script_count(static_cast<std::uint64_t>(1000 + measurements) * 500000);
            std::string entry = std::to_string(measurements);
            entry.insert(0, 1, 'M');
            if (AboutBox->Visible())
                entry += " with the box";
            log.push_back(entry);
        } else if (measurements == 2) {
            app.PostMessage([] { FormTickmeter->About1Click(FormTickmeter->About1); });
        } else if (measurements == 3) {
            app.PostMessage([] { FormTickmeter->BitBtnStopClick(FormTickmeter->BitBtnStop); });
        }
    };
    steps = {
        [&] {
            log.push_back("box");
            expect_shown_modally();
            EXPECT_EQ(FormTickmeter->SeSkinLabel1->Caption(), "Tickmeter: 1002.00 MHz");
            // The main window takes no input: its Stop button and its popup menu do not answer.
            desk.click(FormTickmeter->BitBtnStop->ClientToScreen({ 10, 10 }));
            desk.click(FormTickmeter->ClientToScreen({ 200, 20 }), desktop::MouseButton::Right);
        },
        [&] {
            EXPECT_EQ(measurements, 2);
            int visible = 0;
            for (desktop::WindowId id : desk.stacking())
                visible += desk.window(id)->visible ? 1 : 0;
            EXPECT_EQ(visible, 2) << "no popup menu came up";
            EXPECT_EQ(desk.input_grab(), 0u);
            // The window manager may have activated the main window on that click; OK is clicked.
            desk.click(ok_centre());
        },
    };
    // The main window out of the box's way, so that the clicks below land on it.
    FormTickmeter->SetBounds(0, 0, FormTickmeter->Width(), FormTickmeter->Height());
    app.ProcessMessages();
    FormTickmeter->BitBtnStart->Click();
    EXPECT_EQ(log, (std::vector<std::string> { "M1", "M2", "box", "M3" }));
    EXPECT_EQ(next_step, steps.size());
    EXPECT_EQ(FormTickmeter->SeSkinLabel1->Caption(), "Tickmeter: 1003.00 MHz");
    EXPECT_TRUE(FormTickmeter->BitBtnStart->Enabled());
    expect_hidden_and_main_window_back();
}

} // namespace
