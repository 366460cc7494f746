#pragma once
#include <functional>
#include <string>

#include "installer/ui/canvas.h"
#include "installer/ui/published.h"
#include "installer/ui/text.h"
#include "installer/ui/timer.h"

namespace quillon::ui {

enum class MouseButton { kLeft, kRight, kMiddle };
enum class Cursor { kDefault, kHand, kSizeAll, kIBeam, kWait };

// Keys and buttons held during a mouse event.
enum ShiftState : int {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kLeftHeld = 8,
  kRightHeld = 16,
  kMiddleHeld = 32,
  kDouble = 64,
};

// Virtual-key codes the windows act on.
enum Key : int {
  kKeyTab = 0x09,
  kKeyEnter = 0x0D,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
};

class Control;

// What a control asks of the surface it lives on.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual void InvalidateRect(const Rect& area) = 0;
  virtual TextRenderer& Text() = 0;
  virtual TimerService& Timers() = 0;
  // Paints what lies under the controls (the form's background) into `canvas`, whose origin is
  // the surface's top-left.
  virtual void PaintBackground(Canvas& canvas, const Rect& area) = 0;
  // A control was hidden, disabled or removed: it loses the mouse.
  virtual void ControlGone(Control* control) = 0;
  // Bring `control` above all others.
  virtual void BringToFront(Control* control) = 0;
  // Gives `control` the keyboard focus (null: none).
  virtual void SetFocus(Control* control) = 0;
};

// A windowless control: painted into its form's back buffer, given mouse input by its surface.
// Coordinates handed to a control are its own (0,0 is its top-left).
class Control : public Published {
 public:
  Control();
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string name;

  const Rect& BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);

  std::string hint;
  bool show_hint = false;
  Cursor cursor = Cursor::kDefault;
  // A press on this control drags the window, as on the form's background (passive pictures
  // and labels).
  bool drags_window = false;
  // Place in the keyboard's Tab order (lower first, equal ones in z-order); -1 never takes the
  // keyboard focus.
  int tab_order = -1;

  ControlHost* Host() const { return host_; }
  void Invalidate();

  // Position, size, visibility, hint and font by name; controls with more add theirs.
  void Publish(PropertyTable& table) override;

  // Painting: the canvas's origin is the control's top-left and its clip the control's bounds.
  virtual void Paint(Canvas& canvas) = 0;
  // Whether a point of the control takes the mouse (true everywhere by default).
  virtual bool HitTest(Point local) const { return true; }
  // The hint and cursor for a point (the control's own unless it varies them).
  virtual std::string HintAt(Point local) const { return hint; }
  virtual Cursor CursorAt(Point local) const { return cursor; }

  // Input from the surface; the defaults raise the events below.
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseDown(MouseButton button, int shift, Point p);
  virtual void MouseMove(int shift, Point p);
  virtual void MouseUp(MouseButton button, int shift, Point p);
  virtual void Click();
  virtual void DblClick();
  // True when handled.
  virtual bool MouseWheel(int delta, int shift, Point p);
  // A key pressed while the control has the keyboard focus; true when handled. Space and Enter
  // press it as a click does.
  virtual bool KeyDown(int key, int shift);
  // Whether the control can hold the keyboard focus now (visible and enabled by default).
  virtual bool TakesFocus() const { return visible_ && enabled_; }
  // How round the control's corners are (logical pixels): the focus ring follows them.
  virtual int CornerRadius() const { return 0; }

  std::function<void(Control&)> OnClick;
  std::function<void(Control&)> OnDblClick;
  std::function<void(Control&)> OnMouseEnter;
  std::function<void(Control&)> OnMouseLeave;
  std::function<void(Control&, MouseButton, int shift, int x, int y)> OnMouseDown;
  std::function<void(Control&, int shift, int x, int y)> OnMouseMove;
  std::function<void(Control&, MouseButton, int shift, int x, int y)> OnMouseUp;
  std::function<bool(Control&, int delta, int shift, int x, int y)> OnMouseWheel;

 protected:
  // After the bounds changed (old bounds given).
  virtual void BoundsChanged(const Rect& old) {}
  virtual void FontChanged() {}
  // Timers and text of the host; a control used before it is placed has neither.
  TimerService* HostTimers() const { return host_ != nullptr ? &host_->Timers() : nullptr; }
  TextRenderer* HostText() const { return host_ != nullptr ? &host_->Text() : nullptr; }
  // Called once the control is on a surface.
  virtual void Placed() {}
  // The control got (true) or lost the keyboard focus.
  virtual void FocusChanged(bool focused) {}

 private:
  friend class Surface;
  ControlHost* host_ = nullptr;
  Rect bounds_;
  Font font_;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace quillon::ui
