/*
 * Exercises Surface, which routes mouse and key input to the controls on it and paints them. The
 * tests also cover its dirty area, the stretching of its background picture and its focus ring.
 * Each test builds a SurfaceRig: a fixed-advance text renderer, manually driven timers and a 100 x
 * 100 client. Onto it go ProbeControls that log every input they receive. Input is fed as a window
 * would deliver it (move, then down, then up), and each test compares the logs, the handlers'
 * calls or the rendered pixels with what the surface is expected to produce.
 */
#include "installer/ui/surface.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/probe_control.h"

namespace quillon::ui {
namespace {

using testing::ProbeControl;
using Log = std::vector<std::string>;

// Members are built in declaration order, so `text` and `timers` exist before `surface` takes
// their addresses; moving `surface` above them would hand it pointers to unbuilt objects.
struct SurfaceRig {
  testing::FixedText text;
  fake::ManualTimers timers;
  Surface surface{&text, &timers};
  // A 100 x 100 client leaves room for every probe the tests place, the farthest reaching x = 80.
  SurfaceRig() { surface.SetClientSize({100, 100}); }
  // Adds a probe at client position (l, t) with size w x h and returns the surface's own control,
  // so the test can read and clear its log; each later probe lies above the earlier ones.
  ProbeControl* Probe(int l, int t, int w, int h, Color c = kBlack) {
    ProbeControl* p = surface.Add<ProbeControl>(c);
    p->SetBounds(l, t, w, h);
    return p;
  }
};

TEST(Surface, ClickNeedsPressAndReleaseOverTheSameControl) {
  SurfaceRig rig;
  ProbeControl* a = rig.Probe(10, 10, 20, 20);
  ProbeControl* b = rig.Probe(40, 10, 20, 20);
  Surface& s = rig.surface;

  // The pointer first moves onto a, so a logs "enter" before the press, as it would under a real
  // mouse.
  s.MouseMove({15, 15}, 0);
  s.MouseDown(MouseButton::kLeft, {15, 15}, kLeftHeld);
  s.MouseMove({45, 15}, kLeftHeld);  // captured: a still gets the move, in its coordinates
  s.MouseUp(MouseButton::kLeft, {45, 15}, 0);
  // a starts at (10, 10), so client (15, 15) is 5,5 to it and (45, 15) is 35,5. a gets "leave"
  // when the pointer reaches b, but still receives the move and the release because it holds the
  // capture. The release lands outside a, so there is no click; b logs only its "enter".
  EXPECT_EQ(a->log, (Log{"enter", "move 5,5", "down 5,5", "leave", "move 35,5", "up 35,5"}));
  EXPECT_EQ(b->log, (Log{"enter"}));

  a->log.clear();
  s.MouseMove({12, 12}, 0);
  s.MouseDown(MouseButton::kLeft, {12, 12}, kLeftHeld);
  // The release at (13, 12) is still inside a, so "up 3,2" is followed by "click".
  s.MouseUp(MouseButton::kLeft, {13, 12}, 0);
  EXPECT_EQ(a->log, (Log{"enter", "move 2,2", "down 2,2", "up 3,2", "click"}));

  // Right button: no click. Double click: DblClick, then a press marked double, no click.
  a->log.clear();
  // A right press and release are logged as down and up, but only the left button clicks.
  s.MouseDown(MouseButton::kRight, {12, 12}, 0);
  s.MouseUp(MouseButton::kRight, {12, 12}, 0);
  // The kDouble flag on a left press is expected to give "dblclick" before the "down", and the
  // release that ends it gives no click.
  s.MouseDown(MouseButton::kLeft, {12, 12}, kDouble);
  s.MouseUp(MouseButton::kLeft, {12, 12}, 0);
  EXPECT_EQ(a->log, (Log{"down 2,2", "up 2,2", "dblclick", "down 2,2", "up 2,2"}));
}

TEST(Surface, TopmostControlWinsAndDisabledOnesLetPressesThrough) {
  SurfaceRig rig;
  ProbeControl* under = rig.Probe(0, 0, 50, 50);
  ProbeControl* over = rig.Probe(10, 10, 10, 10);
  std::vector<Point> background;
  rig.surface.OnBackgroundMouseDown = [&](MouseButton, Point p, int) { background.push_back(p); };

  // (15, 15) lies inside both probes; `over`, added later, is on top and alone gets the click.
  rig.surface.MouseDown(MouseButton::kLeft, {15, 15}, 0);
  rig.surface.MouseUp(MouseButton::kLeft, {15, 15}, 0);
  EXPECT_EQ(over->log.back(), "click");
  EXPECT_TRUE(std::find(under->log.begin(), under->log.end(), "click") == under->log.end());

  // Once disabled, `over` receives nothing, not even "enter", and the whole press and release go
  // to `under` beneath it.
  over->SetEnabled(false);
  over->log.clear();
  under->log.clear();
  rig.surface.MouseMove({16, 16}, 0);
  rig.surface.MouseDown(MouseButton::kLeft, {16, 16}, 0);
  rig.surface.MouseUp(MouseButton::kLeft, {16, 16}, 0);
  EXPECT_EQ(over->log, Log{});
  EXPECT_EQ(under->log.back(), "click");

  // (70, 70) is outside every control, so the press reaches OnBackgroundMouseDown with the point
  // in client coordinates.
  rig.surface.MouseDown(MouseButton::kLeft, {70, 70}, 0);
  rig.surface.MouseUp(MouseButton::kLeft, {70, 70}, 0);
  EXPECT_EQ(background, (std::vector<Point>{{70, 70}}));
}

TEST(Surface, ControlsThatDragTheWindowPassPressesToTheBackground) {
  SurfaceRig rig;
  ProbeControl* label = rig.Probe(0, 0, 50, 50);
  // With drags_window set, a press on the label goes to the background handlers, and so does the
  // held move that follows; the label never clicks.
  label->drags_window = true;
  int downs = 0, moves = 0;
  rig.surface.OnBackgroundMouseDown = [&](MouseButton, Point, int) { ++downs; };
  rig.surface.OnBackgroundMouseMove = [&](Point, int) { ++moves; };
  rig.surface.MouseDown(MouseButton::kLeft, {5, 5}, 0);
  rig.surface.MouseMove({70, 70}, kLeftHeld);
  rig.surface.MouseUp(MouseButton::kLeft, {70, 70}, 0);
  EXPECT_EQ(downs, 1);
  // The move at (70, 70) with the left button held counts once, even though it leaves the label's
  // bounds.
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(std::find(label->log.begin(), label->log.end(), "click") == label->log.end());
}

TEST(Surface, HiddenOrRemovedControlsLoseTheMouse) {
  SurfaceRig rig;
  ProbeControl* a = rig.Probe(0, 0, 50, 50);
  // The control hides itself while its own press is handled; the surface is expected to drop both
  // the capture and the hover at once.
  a->OnMouseDown = [&](Control& c, MouseButton, int, int, int) { c.SetVisible(false); };
  rig.surface.MouseMove({5, 5}, 0);
  rig.surface.MouseDown(MouseButton::kLeft, {5, 5}, 0);
  EXPECT_EQ(rig.surface.Captured(), nullptr);
  EXPECT_EQ(rig.surface.Hovered(), nullptr);
  // With the capture gone, the release produces no click on the hidden control.
  rig.surface.MouseUp(MouseButton::kLeft, {5, 5}, 0);
  EXPECT_TRUE(std::find(a->log.begin(), a->log.end(), "click") == a->log.end());

  ProbeControl* b = rig.Probe(0, 0, 50, 50);
  // b removes itself from inside its own click handler, so the surface must cope with the control
  // vanishing mid-dispatch.
  b->OnClick = [&](Control& c) { rig.surface.Remove(&c); };
  rig.surface.MouseMove({6, 6}, 0);
  rig.surface.MouseDown(MouseButton::kLeft, {6, 6}, 0);
  rig.surface.MouseUp(MouseButton::kLeft, {6, 6}, 0);  // removed inside its own click
  // Only a, the hidden probe, is left on the surface.
  EXPECT_EQ(rig.surface.Controls().size(), 1u);
  // A later move must not reach the removed b.
  rig.surface.MouseMove({7, 7}, 0);
}

TEST(Surface, PaintsInZOrderClippedToEachControlAndTracksTheDirtyArea) {
  SurfaceRig rig;
  rig.surface.SetColor(kWhite);
  // The red probe covers 10..29 and the blue one 20..39, so they overlap from 20 to 29.
  rig.Probe(10, 10, 20, 20, Rgb(255, 0, 0));
  ProbeControl* top = rig.Probe(20, 20, 20, 20, Rgb(0, 0, 255));
  Bitmap b = rig.surface.RenderAll();
  EXPECT_EQ(b.At(9, 9), kWhite);  // the probe paints past its bounds: clipped
  EXPECT_EQ(b.At(10, 10), Rgb(255, 0, 0));
  // (25, 25) is in the overlap, and the later, blue probe paints over the red one.
  EXPECT_EQ(b.At(25, 25), Rgb(0, 0, 255));
  EXPECT_EQ(b.At(45, 45), kWhite);

  rig.surface.ClearDirty();
  // Moving top from left 20 to 60 dirties its old rectangle {20,20,40,40} and its new one
  // {60,20,80,40}; Dirty() is their union, {20,20,80,40}.
  top->SetLeft(60);
  EXPECT_EQ(rig.surface.Dirty(), (Rect{20, 20, 80, 40}));
  // Bringing the red probe forward dirties the screen too, which is why the dirty area is cleared
  // again before the next check.
  rig.surface.BringToFront(rig.surface.Controls()[0].get());
  rig.surface.ClearDirty();
  top->SetVisible(false);
  // Hiding a control dirties only the rectangle it last covered.
  EXPECT_EQ(rig.surface.Dirty(), (Rect{60, 20, 80, 40}));
  b = rig.surface.RenderAll();
  // The hidden probe is no longer painted, so its old place shows the surface colour.
  EXPECT_EQ(b.At(65, 25), kWhite);
}

TEST(Surface, HintAndCursorFollowTheControlUnderThePointer) {
  SurfaceRig rig;
  ProbeControl* a = rig.Probe(0, 0, 20, 20);
  a->hint = "first";
  a->show_hint = true;
  a->cursor = Cursor::kHand;
  ProbeControl* b = rig.Probe(30, 0, 20, 20);
  b->hint = "second";  // show_hint off
  std::vector<std::string> hints;
  std::vector<Cursor> cursors;
  rig.surface.OnHint = [&](const std::string& h) { hints.push_back(h); };
  rig.surface.OnCursor = [&](Cursor c) { cursors.push_back(c); };
  // Entering a reports its hint and its hand cursor.
  rig.surface.MouseMove({5, 5}, 0);
  // A move within the same control reports nothing new: neither list grows.
  rig.surface.MouseMove({6, 5}, 0);
  // b has show_hint off, so moving onto it reports an empty hint, and its cursor is the default.
  rig.surface.MouseMove({35, 5}, 0);
  rig.surface.MouseMove({5, 5}, 0);
  // The pointer leaving the client clears the hint, but no cursor is reported, so the cursor list
  // ends with kHand.
  rig.surface.MouseLeft();
  EXPECT_EQ(hints, (std::vector<std::string>{"first", "", "first", ""}));
  EXPECT_EQ(cursors, (std::vector<Cursor>{Cursor::kHand, Cursor::kDefault, Cursor::kHand}));
}

// A 10-column background, each column its own shade, on a surface of varying width: columns
// past the client are cut off unless the background keeps its right edge.
TEST(Surface, NarrowClientKeepsTheBackgroundsRightEdge) {
  // The client keeps the background's left columns and, when `edge` is set, its last `edge`
  // columns. Width 6 with edge 2 keeps columns 0..3 and then 8..9. With edge 1 it keeps 0..4 and
  // then 9. When the edge is wider than the client, as with width 2 and edge 4, the client shows
  // only the right end, 8..9.
  struct Case {
    int client_width, edge;
    std::vector<int> columns;  // which background column each client column shows
  };
  const Case cases[] = {
      {10, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {6, 0, {0, 1, 2, 3, 4, 5}},
      {6, 2, {0, 1, 2, 3, 8, 9}},
      {6, 1, {0, 1, 2, 3, 4, 9}},
      {2, 4, {8, 9}},
  };
  Bitmap background(10, 1);
  // Each column gets its own red level (0, 20 … 180), so a shown pixel names the column it came
  // from.
  for (int x = 0; x < 10; ++x) background.Set(x, 0, Rgb(x * 20, 0, 0));
  for (const Case& c : cases) {
    // Labels any failure with its case's width and edge.
    SCOPED_TRACE(::testing::Message() << c.client_width << " wide, edge " << c.edge);
    // A fresh rig for each case, so no size, background or edge carries over from the case before.
    SurfaceRig rig;
    rig.surface.SetClientSize({c.client_width, 1});
    rig.surface.SetBackground(background);
    rig.surface.SetBackgroundEdge(c.edge);
    const Bitmap shown = rig.surface.RenderAll();
    ASSERT_EQ(shown.width(), c.client_width);
    for (int x = 0; x < c.client_width; ++x)
      EXPECT_EQ(shown.At(x, 0), background.At(c.columns[x], 0)) << "column " << x;
  }
}

TEST(Surface, ALostCaptureLeavesNothingHeld) {
  SurfaceRig rig;
  Surface& s = rig.surface;
  ProbeControl* a = rig.Probe(10, 10, 20, 20);
  s.MouseMove({15, 15}, 0);
  // The press on a gives it the capture, which the assertion then checks.
  s.MouseDown(MouseButton::kLeft, {15, 15}, kLeftHeld);
  ASSERT_EQ(s.Captured(), a);
  s.CaptureLost();  // another window took the mouse before the button came up
  EXPECT_EQ(s.Captured(), nullptr);
  a->log.clear();
  // After the capture is lost, the release no longer clicks a.
  s.MouseUp(MouseButton::kLeft, {15, 15}, 0);
  EXPECT_EQ(std::count(a->log.begin(), a->log.end(), "click"), 0);
  // The pointer leaving reaches the control again.
  s.MouseMove({16, 16}, 0);
  a->log.clear();
  // The pointer is still over a, so leaving the client sends a exactly one "leave".
  s.MouseLeft();
  EXPECT_EQ(a->log, (Log{"leave"}));

  // A press on the background holds its button until it comes up or the capture goes.
  s.MouseDown(MouseButton::kLeft, {60, 60}, kLeftHeld);
  EXPECT_EQ(s.BackgroundHeld(), MouseButton::kLeft);
  // Releasing a different button leaves the held left button recorded.
  s.MouseUp(MouseButton::kRight, {60, 60}, kLeftHeld);
  EXPECT_EQ(s.BackgroundHeld(), MouseButton::kLeft);
  // Losing the capture forgets the held background button.
  s.CaptureLost();
  EXPECT_FALSE(s.BackgroundHeld());
  s.MouseDown(MouseButton::kLeft, {60, 60}, kLeftHeld);
  // A release of the same button also clears it.
  s.MouseUp(MouseButton::kLeft, {60, 60}, 0);
  EXPECT_FALSE(s.BackgroundHeld());
}

TEST(Surface, TabMovesTheFocusThroughTheControlsThatCanTakeIt) {
  SurfaceRig rig;
  Surface& s = rig.surface;
  ProbeControl* first = rig.Probe(10, 10, 10, 10);
  ProbeControl* none = rig.Probe(30, 10, 10, 10);  // no place in the order
  ProbeControl* third = rig.Probe(50, 10, 10, 10);
  ProbeControl* second = rig.Probe(70, 10, 10, 10);
  // The tab order is set apart from the order of adding, and Tab follows tab_order: first (0),
  // second (1), third (2), then round to first.
  first->tab_order = 0;
  second->tab_order = 1;
  third->tab_order = 2;
  (void)none;

  EXPECT_EQ(s.Focused(), nullptr);
  EXPECT_FALSE(s.KeyDown(kKeyEnter, 0));  // nothing focused: the window's default is left to act
  std::vector<Control*> seen;
  for (int i = 0; i < 4; ++i) {
    // Each Tab is handled, so KeyDown returns true.
    EXPECT_TRUE(s.KeyDown(kKeyTab, 0));
    seen.push_back(s.Focused());
  }
  EXPECT_EQ(seen, (std::vector<Control*>{first, second, third, first}));
  EXPECT_TRUE(s.KeyDown(kKeyTab, kShift));  // round the start backwards
  EXPECT_EQ(s.Focused(), third);

  // Hidden and disabled controls are passed over; a hidden focused one loses the focus.
  second->SetEnabled(false);
  // From third, Shift+Tab skips the disabled second and lands on first.
  EXPECT_TRUE(s.KeyDown(kKeyTab, kShift));
  EXPECT_EQ(s.Focused(), first);
  third->SetVisible(false);
  // From first, Tab passes the disabled second and the hidden third and wraps back to first.
  EXPECT_TRUE(s.KeyDown(kKeyTab, 0));
  EXPECT_EQ(s.Focused(), first);
  // A hidden control cannot take the focus, and the earlier focus is dropped as well.
  s.SetFocus(third);
  EXPECT_EQ(s.Focused(), nullptr);
  third->SetVisible(true);
  s.SetFocus(third);
  // Hiding the focused control drops the focus; showing it again does not bring the focus back.
  third->SetVisible(false);
  third->SetVisible(true);
  EXPECT_EQ(s.Focused(), nullptr);

  // Space and Enter press the focused control; other keys are left to the window.
  s.SetFocus(first);
  first->log.clear();
  // Space and Enter each click the focused control and are reported as handled; Escape is reported
  // as unhandled.
  EXPECT_TRUE(s.KeyDown(kKeySpace, 0));
  EXPECT_TRUE(s.KeyDown(kKeyEnter, 0));
  EXPECT_FALSE(s.KeyDown(kKeyEscape, 0));
  EXPECT_EQ(first->log, (Log{"click", "click"}));
  // A removed control takes the focus with it.
  s.Remove(first);
  EXPECT_EQ(s.Focused(), nullptr);
  // With nothing focused, Tab starts from the lowest tab order that can still take the focus;
  // first is gone, so second gets it.
  second->SetEnabled(true);
  EXPECT_TRUE(s.KeyDown(kKeyTab, 0));
  EXPECT_EQ(s.Focused(), second);
}

TEST(Surface, TheFocusedControlIsRingedAndTheRingRepaintedWhenTheFocusMoves) {
  SurfaceRig rig;
  Surface& s = rig.surface;
  ProbeControl* a = rig.Probe(10, 10, 20, 20, kBlack);
  ProbeControl* b = rig.Probe(50, 10, 20, 20, kBlack);
  a->tab_order = 0;
  b->tab_order = 1;
  const Color ring = Rgb(255, 0, 0);
  s.SetFocusColor(ring);
  s.SetColor(kWhite);
  // The ring runs one pixel outside a gap of kFocusRingGap around the control's bounds.
  const int d = Surface::kFocusRingGap + 1;

  Bitmap before = s.RenderAll();
  // With nothing focused, the ring's place shows the background.
  EXPECT_EQ(before.At(10 - d, 15), kWhite);
  s.ClearDirty();
  s.KeyDown(kKeyTab, 0);
  // Moving the focus dirties the ring area, which lies outside the control's own bounds.
  EXPECT_TRUE(s.Dirty().Contains({10 - d, 10 - d}));
  Bitmap shown = s.RenderAll();
  EXPECT_EQ(shown.At(10 - d, 15), ring);        // left of a, past the gap
  // a covers columns 10..29, so its right ring column is 29 + d.
  EXPECT_EQ(shown.At(29 + d, 20), ring);        // right of a
  // The pixel just inside the ring belongs to the gap and shows the background.
  EXPECT_EQ(shown.At(10 - d + 1, 15), kWhite);  // the gap
  EXPECT_EQ(shown.At(50 - d, 15), kWhite);      // b has none

  // Moving on repaints both rings; a control repainted alone repaints its ring too.
  s.ClearDirty();
  // Tab to b dirties a's old ring and b's new one; b's far corner is (69 + d, 29 + d).
  s.KeyDown(kKeyTab, 0);
  EXPECT_TRUE(s.Dirty().Contains({10 - d, 10 - d}));
  EXPECT_TRUE(s.Dirty().Contains({69 + d, 29 + d}));
  shown = s.RenderAll();
  EXPECT_EQ(shown.At(10 - d, 15), kWhite);
  EXPECT_EQ(shown.At(50 - d, 15), ring);
  s.ClearDirty();
  b->Invalidate();
  // Invalidating the focused control dirties its bounds grown by d, so its ring is repainted with
  // it.
  EXPECT_EQ(s.Dirty(), b->BoundsRect().Inflate(d));
}

// A probe with rounded corners, as a button drawn from a rounded picture says it has.
class RoundProbe : public ProbeControl {
 public:
  // A non-zero corner radius makes the focus ring round its corners.
  int CornerRadius() const override { return 6; }
};

TEST(Surface, TheRingFollowsTheFocusedControlsRoundedCorners) {
  SurfaceRig rig;
  Surface& s = rig.surface;
  s.SetColor(kWhite);
  const Color ring = Rgb(255, 0, 0);
  s.SetFocusColor(ring);
  ProbeControl* round = s.Add<RoundProbe>();
  round->SetBounds(20, 20, 40, 30);
  round->tab_order = 0;
  s.SetFocus(round);
  // r is the ring's outer rectangle.
  const Rect r = round->BoundsRect().Inflate(Surface::kFocusRingGap + 1);
  const Bitmap shown = s.RenderAll();
  EXPECT_EQ(shown.At(r.left + r.Width() / 2, r.top), ring);   // the straight edges as before
  EXPECT_EQ(shown.At(r.left, r.top + r.Height() / 2), ring);
  // The ring's corners are rounded, so the outermost corner pixels of r stay the surface colour.
  for (const Point corner : {Point{r.left, r.top}, Point{r.right - 1, r.top}, Point{r.left, r.bottom - 1},
                             Point{r.right - 1, r.bottom - 1}})
    EXPECT_EQ(shown.At(corner.x, corner.y), kWhite) << corner.x << "," << corner.y;
}

}  // namespace
}  // namespace quillon::ui
