#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "installer/ui/control.h"

namespace quillon::ui {

// The client area of a form: a background and windowless controls in z-order (last on top).
// It routes mouse input to them (capture while a button is held, enter and leave, hit tests),
// gathers the area to repaint and paints it. It knows nothing of the window system: a Win32
// form feeds it messages and shows its pixels; tests and previews drive it directly.
class Surface : public ControlHost {
 public:
  // Pixels between a focused control and the ring around it.
  static constexpr int kFocusRingGap = 2;

  Surface(TextRenderer* text, TimerService* timers);
  ~Surface() override;

  Size ClientSize() const { return size_; }
  void SetClientSize(Size size);
  // The screen's pixels per logical pixel: Render's target holds ClientSize() mapped by it,
  // while controls, input and invalidation stay logical.
  void SetScale(DpiScale scale);
  DpiScale Scale() const { return scale_; }
  void SetColor(Color color);
  Color GetColor() const { return color_; }
  // A picture drawn at 0,0 over the colour.
  void SetBackground(Bitmap picture);
  // When the client is narrower than the background, its last `columns` columns (a frame's
  // right edge) are drawn at the client's right edge instead of being cut off.
  void SetBackgroundEdge(int columns);

  // Adds a control on top of the others; the surface owns it.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Add(std::move(c));
    return raw;
  }
  Control* Add(std::unique_ptr<Control> control);
  void Remove(Control* control);
  void BringToFront(Control* control) override;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  Control* Find(std::string_view name) const;
  // The topmost visible control that takes the point (enabled ones only unless allowed).
  Control* ControlAt(Point p, bool allow_disabled) const;

  // Input in client coordinates.
  void MouseMove(Point p, int shift);
  void MouseDown(MouseButton button, Point p, int shift);
  void MouseUp(MouseButton button, Point p, int shift);
  // The pointer left the window.
  void MouseLeft();
  // The window lost the mouse while a button was held (another window took it): nothing is
  // held any more, and the press that was on its way is no click.
  void CaptureLost();
  // The button held since a press on the background (or a control that drags), if any.
  std::optional<MouseButton> BackgroundHeld() const { return background_held_; }
  bool MouseWheel(int delta, Point p, int shift);
  Control* Hovered() const { return hovered_; }
  Control* Captured() const { return captured_; }

  // The keyboard: Tab and Shift+Tab move the focus through the visible, enabled controls that
  // have a place in the Tab order (round the end); the focused control takes the other keys
  // first. True when handled.
  bool KeyDown(int key, int shift);
  // The control with the keyboard focus, while it can take keys (null otherwise).
  Control* Focused() const;
  void SetFocus(Control* control) override;
  // The ring drawn around the focused control.
  void SetFocusColor(Color color);

  // Painting.
  Rect Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = {}; }
  // Paints `area` (client coordinates) of the background and the controls into `target` (screen
  // pixels at the scale).
  void Render(Bitmap& target, const Rect& area, std::vector<Rect>* text_areas = nullptr);
  // The same at another scale (the identity: the logical layout pixel for pixel).
  void RenderAt(Bitmap& target, const Rect& area, DpiScale scale, std::vector<Rect>* text_areas = nullptr);
  Bitmap RenderAll(std::vector<Rect>* text_areas = nullptr);

  // What the window does with the surface's requests.
  std::function<void(const Rect&)> OnInvalidate;
  std::function<void(Cursor)> OnCursor;
  std::function<void(const std::string&)> OnHint;
  // Presses and moves that reach no control (the background, or a control that drags).
  std::function<void(MouseButton, Point, int shift)> OnBackgroundMouseDown;
  std::function<void(Point, int shift)> OnBackgroundMouseMove;
  std::function<void(MouseButton, Point, int shift)> OnBackgroundMouseUp;

  // ControlHost
  void InvalidateRect(const Rect& area) override;
  TextRenderer& Text() override { return *text_; }
  TimerService& Timers() override { return *timers_; }
  void PaintBackground(Canvas& canvas, const Rect& area) override;
  void ControlGone(Control* control) override;

 private:
  void UpdateHover(Point p);
  // Where the ring around the focused control is drawn (empty without one), and how round its
  // corners are: the control's own rounding widened by the gap.
  Rect FocusRing() const;
  int FocusRingRadius() const;
  void InvalidateFocusRing();
  void UpdateHintAndCursor(Point p);
  Point Local(const Control* c, Point p) const { return {p.x - c->Left(), p.y - c->Top()}; }

  TextRenderer* text_;
  TimerService* timers_;
  Size size_;
  DpiScale scale_;
  Color color_ = Rgb(240, 240, 240);
  Bitmap background_;
  int background_edge_ = 0;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* hovered_ = nullptr;
  Control* captured_ = nullptr;
  std::optional<MouseButton> background_held_;
  bool click_pending_ = false;
  Control* focused_ = nullptr;
  Color focus_color_ = Rgb(255, 255, 255);
  // The ring as last painted: repainted with any area it touches.
  Rect painted_ring_;
  Rect dirty_;
  std::optional<Cursor> cursor_;
  std::string hint_;
};

}  // namespace quillon::ui
