// Dragging by the caption with snapping to the work area's edges, resizing by the borders, and
// maximising, on the headless desktop.

#include "frame_fixture.h"

namespace frame_testing {
namespace {

using Moving = FrameFixture;

// The rule is checked here as plain arithmetic, without a window: an edge moves onto the work
// area's edge when the gap is under 20 on either side of it, and a gap of exactly 20 is left
// alone. With a width of 300, x = 961 puts the right edge at 1261, 19 short of 1280, so x becomes
// 980; x = 960 leaves a gap of 20 and stays.
TEST(SnapToWorkArea, ShiftsOnlyWithinTheDistanceLeftAndTopFirst)
{
    const Rect a { 0, 0, 1280, 994 };
    struct Case {
        Rect proposed;
        Rect expected;
    } cases[] = {
        { { 19, 300, 300, 200 }, { 0, 300, 300, 200 } }, // left edge 19 inside
        { { 20, 300, 300, 200 }, { 20, 300, 300, 200 } }, // 20: stays
        { { -19, 300, 300, 200 }, { 0, 300, 300, 200 } }, // 19 outside
        { { -20, 300, 300, 200 }, { -20, 300, 300, 200 } },
        { { 961, 300, 300, 200 }, { 980, 300, 300, 200 } }, // right edge 19 inside
        { { 960, 300, 300, 200 }, { 960, 300, 300, 200 } },
        { { 999, 300, 300, 200 }, { 980, 300, 300, 200 } }, // 19 outside
        { { 1000, 300, 300, 200 }, { 1000, 300, 300, 200 } },
        { { 300, 19, 300, 200 }, { 300, 0, 300, 200 } }, // top
        { { 300, 20, 300, 200 }, { 300, 20, 300, 200 } }, { { 300, -19, 300, 200 }, { 300, 0, 300, 200 } },
        { { 300, -20, 300, 200 }, { 300, -20, 300, 200 } },
        { { 300, 775, 300, 200 }, { 300, 794, 300, 200 } }, // bottom
        { { 300, 774, 300, 200 }, { 300, 774, 300, 200 } },
        { { 300, 813, 300, 200 }, { 300, 794, 300, 200 } },
        { { 300, 814, 300, 200 }, { 300, 814, 300, 200 } },
        { { 15, 10, 1250, 980 }, { 0, 0, 1250, 980 } }, // both sides near: left and top win
        { { 10, 10, 300, 200 }, { 0, 0, 300, 200 } }, // one shift each way
    };
    // In the 1250 x 980 row the bottom edge, at 990, is only 4 from 994 while the top is 10 away,
    // yet the top wins: the order decides, not the smaller gap.
    for (const Case& c : cases) {
        EXPECT_EQ(skin::SnapToWorkArea(c.proposed, a, 20), c.expected)
            << c.proposed.x << "," << c.proposed.y << " " << c.proposed.width << "x" << c.proposed.height;
    }
}

TEST_F(Moving, DraggingTheCaptionSnapsTheProposalAtEachStep)
{
    struct Case {
        Point proposed; // where the drag would put the window's top-left corner
        Point expected;
    } cases[] = {
        { { 19, 300 }, { 0, 300 } },
        { { 20, 300 }, { 20, 300 } },
        { { -19, 300 }, { 0, 300 } },
        { { -20, 300 }, { -20, 300 } },
        { { 400, 19 }, { 400, 0 } },
        { { 400, 20 }, { 400, 20 } },
        { { 961, 300 }, { 980, 300 } },
        { { 960, 300 }, { 960, 300 } },
        { { 400, 813 }, { 400, 794 } },
        { { 400, 814 }, { 400, 814 } },
    };
    for (const Case& c : cases) {
        // Has to come before caption_at, which reads the form's current bounds; otherwise each
        // drag would start from where the previous case left the window.
        form->SetBounds(kStart.x, kStart.y, kStart.width, kStart.height);
        Point from = caption_at(*frame);
        // The pointer travels by the same offset as the window should. For a proposal of (19, 300)
        // it goes from (160, 114) to (79, 314), and the snap then takes the left edge from 19 to
        // 0.
        drag(from, { from + (c.proposed - kStart.origin()) });
        EXPECT_EQ(form->BoundsRect(), (Rect { c.expected.x, c.expected.y, 300, 200 }))
            << "proposed " << c.proposed.x << "," << c.proposed.y;
        // The form's own bounds and the desktop's record of the window must agree after a snap.
        EXPECT_EQ(win(form).bounds, form->BoundsRect());
    }
}

// Each proposal is measured from where the drag began, not from the snapped window. After 19 has
// snapped to 0, one more pixel of pointer travel gives 20 and frees the window; adding that pixel
// to the snapped position would give 1 and hold it at the edge.
TEST_F(Moving, ASnappedWindowLeavesTheEdgeOnceTheProposalIsTwentyAway)
{
    Point from = caption_at(*frame);
    desk.mouse_move(from);
    desk.mouse_down(from);
    std::vector<int> lefts;
    for (int proposed : { 10, 0, 19, 20, 30 }) {
        desk.mouse_move(from + Point { proposed - kStart.x, 0 }, desktop::kButtonLeft);
        app.ProcessMessages();
        lefts.push_back(form->Left());
    }
    desk.mouse_up(from, desktop::MouseButton::Left, desktop::kButtonLeft);
    app.ProcessMessages();
    EXPECT_EQ(lefts, (std::vector<int> { 0, 0, 0, 20, 30 }));
    EXPECT_FALSE(frame->FrameHoldsPointer());
}

TEST_F(Moving, SnappingFollowsTheWorkAreaAsTheDesktopReportsIt)
{
    desk.set_work_area_taskbar(60); // work area 1280 x 964
    app.ProcessMessages();
    Point from = caption_at(*frame);
    // The proposed top is 745, so the bottom is at 945, 19 above the new edge at 964. Against the
    // former edge at 994 the gap would be 49 and nothing would snap.
    drag(from, { from + Point { 0, 964 - 200 - 19 - kStart.y } });
    EXPECT_EQ(form->BoundsRect().bottom(), 964);
}

TEST_F(Moving, ResizingFollowsTheBorderWithoutSnappingAndStaysWithinTheWorkArea)
{
    // The right border, to 5 pixels from the work area's right edge.
    Point right_border = kStart.origin() + Point { kStart.width - 2, 100 };
    // The pointer moves 875 to the right, so the width goes from 300 to 1175 and the right edge to
    // 1275. A move would snap over a gap of 5; a resize must not.
    drag(right_border, { right_border + Point { 1275 - kStart.right(), 0 } });
    EXPECT_EQ(form->BoundsRect(), (Rect { 100, 100, 1175, 200 }));

    // The bottom-left corner, out to the screen's corner and then inward past the smallest size.
    form->SetBounds(kStart.x, kStart.y, kStart.width, kStart.height);
    // The offset is (-101, 725): the left edge goes to -1 and the bottom to 1025. Both lie outside
    // the work area, so the limit applies to the size, not to the position.
    drag(kStart.origin() + Point { 1, kStart.height - 2 }, { { 0, 1023 } });
    EXPECT_EQ(form->BoundsRect(), (Rect { -1, 100, 401, 925 }));
    // Width and height would both fall below the minimum. The right edge at 400 and the top at 100
    // are not being dragged and must stay put, hence the left edge at 400 less the smallest width.
    drag({ 0, 1023 }, { { 1200, 110 } });
    EXPECT_EQ(form->BoundsRect(),
        (Rect { 400 - TSeSkinForm::kMinWidth, 100, TSeSkinForm::kMinWidth, TSeSkinForm::kMinHeight }));

    // Never larger than the work area, even from its corner outward.
    form->SetBounds(0, 0, 1270, 990);
    // The two drags ask for 1281 and 1025, which are cut to 1280 and 994.
    drag({ 1268, 500 }, { { 1279, 500 } });
    drag({ 600, 988 }, { { 600, 1023 } });
    EXPECT_EQ(form->BoundsRect(), (Rect { 0, 0, 1280, 994 }));
}

TEST_F(Moving, AMaximisedWindowFillsTheWorkAreaCannotBeMovedOrResizedAndADoubleClickRestoresIt)
{
    click(button_at(*frame, kMaximize));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMaximized);
    EXPECT_EQ(form->BoundsRect(), kWorkArea);
    EXPECT_EQ(win(form).bounds, kWorkArea);

    // The caption, the right border and the bottom border are tried in turn; none may change the
    // bounds while maximised.
    drag(caption_at(*frame), { { 400, 400 } });
    drag({ 1279, 500 }, { { 1000, 500 } });
    drag({ 640, 993 }, { { 640, 700 } });
    EXPECT_EQ(form->BoundsRect(), kWorkArea);

    double_click(caption_at(*frame));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_EQ(form->BoundsRect(), kStart);

    double_click(caption_at(*frame));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMaximized);
    click(button_at(*frame, kMaximize)); // now the restore button
    EXPECT_EQ(form->BoundsRect(), kStart);
}

// Rolled up, the window is 34 high, so its bottom border is grabbed at 32 below the top rather
// than near 200.
TEST_F(Moving, RollingUpKeepsTheCornerAndWidthAndCanBeMovedButNotResized)
{
    click(button_at(*frame, kRollup));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsRollup);
    EXPECT_EQ(form->BoundsRect(), (Rect { 100, 100, 300, 34 }));

    drag(kStart.origin() + Point { 150, 32 }, { { 250, 600 } }); // the bottom border
    EXPECT_EQ(form->BoundsRect(), (Rect { 100, 100, 300, 34 }));
    Point from = caption_at(*frame);
    drag(from, { from + Point { 50, 60 } });
    EXPECT_EQ(form->BoundsRect(), (Rect { 150, 160, 300, 34 }));

    // The move to (150, 160) made while rolled up is dropped: the window returns to (100, 100).
    click(button_at(*frame, kRollup)); // roll down: back to the place and size before roll-up
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_EQ(form->BoundsRect(), kStart);
}

// Two earlier rectangles have to survive maximising: the rolled-up one, 34 high, for the first
// Restore, and the full one, 200 high, for the second.
TEST_F(Moving, RestoringGoesBackThroughTheStatesLeft)
{
    click(button_at(*frame, kRollup));
    click(button_at(*frame, kMaximize));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMaximized);
    EXPECT_EQ(frame->PreviousState(), TSeWindowState::kwsRollup);
    EXPECT_EQ(form->BoundsRect(), kWorkArea);
    frame->Restore();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsRollup);
    EXPECT_EQ(form->BoundsRect(), (Rect { 100, 100, 300, 34 }));
    frame->Restore();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_EQ(form->BoundsRect(), kStart);
}

} // namespace
} // namespace frame_testing
