/*
 * Provides a draggable window that holds child elements. AddElement moves an element out of its
 * root's list into the window's own child list, so from then on only the window processes and
 * renders it. Process moves the window while its title bar is dragged and then processes the
 * children. Render draws the black body, the three frame bars and the caption, then the children.
 * Children keep positions relative to the body's top-left corner, and these are made absolute only
 * for the duration of each call.
 */
#include "gui/widgets/window.h"

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/drawing.h"

namespace {

// These are in virtual units and become pixels through SizeToPixels when drawn; at 1024 x 768 the
// bar is 37.5 pixels tall and the frame 6 pixels wide.
constexpr float kTitleBarHeight = 50.0f;
constexpr float kFrameWidth = 8.0f;
constexpr float kCaptionSize = 25.0f;
constexpr float kCaptionAbove = 25.0f;

}  // namespace

// A null root leaves the window unregistered. No child list is made until the first AddElement.
GUIWindow* GUIWindow::Create(GUIMain* root, float x, float y, float width, float height) {
  GUIWindow* window = new GUIWindow();
  window->owner = root;
  window->x = x;
  window->y = y;
  window->dragging = false;
  window->drag_x = 0;
  window->drag_y = 0;
  window->width = width;
  window->height = height;
  window->caption_align = TEXT_ALIGN_CENTER;
  window->children = nullptr;
  if (root != nullptr) root->AddElement(window);
  return window;
}

// Each child's parent is cleared before it is destroyed. The list nodes are freed in a second
// pass, after every element has been visited.
GUIWindow::~GUIWindow() {
  if (children != nullptr) {
    gui::ForEachElement(children, [](GUIElement* child) {
      child->parent = nullptr;
      child->Destroy();
    });
    for (GUIElementNode* node = children; node != nullptr;) {
      GUIElementNode* next = node->next;
      delete node;
      node = next;
    }
    children = nullptr;
  }
  caption.Free(0);
  caption.Free(1);
}

void GUIWindow::SetCaptionText(char* text, int index) { caption.Set(text, index); }
void GUIWindow::SetCaptionAlign(TextAlign align) { caption_align = align; }

void GUIWindow::AddElement(GUIElement* element) {
  if (element == nullptr || element == this) return;
  if (children == nullptr) children = new GUIElementNode();
  children->AddElement(element);
  element->parent = this;
  // Taking the element off its owner's list stops the root from also processing and drawing it at
  // its relative coordinates.
  if (element->owner != nullptr) element->owner->RemoveElement(element);
}

void GUIWindow::RemoveElement(GUIElement* element) {
  if (children == nullptr) return;
  children->RemoveElement(element);
  // The element is not put back on its owner's list, so neither the window nor the root processes
  // or draws it afterwards.
  if (element != nullptr && element->parent == this) element->parent = nullptr;
}

template <typename Visit>
void GUIWindow::ForEachChildPlaced(Visit visit) {
  // Only x is scaled, because a child's x offset is in size units while virtual x runs in pixels.
  // At 1024 x 768 an offset of 40 becomes 30, so that child in a window at x 100 sits at virtual x
  // 130.
  const float ratio = gui::ScreenHeight() / gui::ScreenWidth();
  gui::ForEachElement(children, [&](GUIElement* child) {
    const float stored_x = child->x;
    const float stored_y = child->y;
    child->x = x + stored_x * ratio;
    child->y = y + stored_y;
    visit(child);
    // The position is restored after every call, so between calls a child's x and y hold its
    // relative offset.
    child->x = stored_x;
    child->y = stored_y;
  });
}

void GUIWindow::Process() {
  if (!TakesInput()) return;
  const gui::Cursor& cursor = gui::TheCursor();
  if (dragging) {
    if (gui::CurrentGame().LeftButtonDown()) {
      // The grab offset keeps the same point of the bar under the cursor: a window at (100, 200)
      // grabbed at (200, 170) moves to (160, 220) when the cursor reaches (260, 190).
      x = cursor.x - drag_x;
      y = cursor.y - drag_y;
    } else {
      dragging = false;
    }
  } else if (GUI::MouseJustPressed() &&
             GUI::AreCoordsInRect(cursor.x, cursor.y, x - kFrameWidth, y - kTitleBarHeight,
                                  x + gui::WidthInVirtualX(width) + kFrameWidth, y)) {
    // Dragging starts only on the frame of a fresh press inside the title bar. The bar spans from
    // one frame width left of the body to one frame width past its right edge, and the bar's
    // height above y. A press in the body does not move the window.
    dragging = true;
    drag_x = cursor.x - x;
    drag_y = cursor.y - y;
  }
  // Children run after the move, so they use this frame's window position.
  ForEachChildPlaced([](GUIElement* child) { child->Process(); });
}

void GUIWindow::Render() {
  // A hidden window draws nothing, its children included.
  if (!render_state) return;
  const float left = gui::ToPixelsX(x);
  const float top = gui::ToPixelsY(y);
  const float right = left + gui::SizeToPixels(width);
  const float bottom = top + gui::SizeToPixels(height);
  const float bar = gui::SizeToPixels(kTitleBarHeight);
  const float frame = gui::SizeToPixels(kFrameWidth);

  GUI::DrawRect(left, top, right, bottom, 0, 0, 0, 255);
  gui::DrawThreeSlices(owner->FindTexture("window_up_bar"), left - frame, left, right,
                       right + frame, top - bar, top, 0, 1, 255);
  void* side = owner->FindTexture("window_side_bar");
  gui::DrawTexture(side, left - frame, top, left, bottom, 0.0f, 0, 0.5f, 1, 255);
  gui::DrawTexture(side, right, top, right + frame, bottom, 0.5f, 0, 0.0f, 1, 255);
  gui::DrawThreeSlices(owner->FindTexture("window_down_bar"), left - frame, left, right,
                       right + frame, bottom, bottom + frame, 0, 1, 255);

  float caption_x = x;
  if (caption_align == TEXT_ALIGN_CENTER) caption_x = x + gui::WidthInVirtualX(width) / 2;
  if (caption_align == TEXT_ALIGN_RIGHT) caption_x = x + gui::WidthInVirtualX(width);
  // Any alignment other than centre or right is drawn left-aligned from the body's left edge.
  const TextAlign align = caption_align == TEXT_ALIGN_CENTER || caption_align == TEXT_ALIGN_RIGHT
                              ? caption_align
                              : TEXT_ALIGN_LEFT;
  GUI::TextDraw(caption.Get(owner->text_variant), owner, caption_x, y - kCaptionAbove,
                kCaptionSize, 255, 255, 255, 255, align);

  ForEachChildPlaced([](GUIElement* child) { child->Render(); });
}
