/*
 * Creates a scrolling text grid. SetGrid allocates a columns-by-rows table of owned strings,
 * AddRow fills rows in order, and filled counts the rows in use, over which scroll picks the first
 * row shown. Process turns presses on the top and bottom squares of the right-hand strip into
 * one-row steps that repeat while held. Render draws a black body with a textured frame, the
 * scroll buttons and thumb when more rows are filled than fit, and the cell text clipped to the
 * body.
 */
#include "gui/widgets/list.h"

#include <algorithm>
#include <cstring>

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/drawing.h"

namespace {

constexpr float kFrame = 5.0f;
constexpr float kCellPadding = 5.0f;
constexpr float kTextShare = 0.7f;
constexpr std::uint32_t kRepeatDelayMs = 400;
constexpr std::uint32_t kRepeatEveryMs = 100;
// 1 << 24 is 16,777,216 cells.
constexpr std::int64_t kMaxCells = 1 << 24;

char* Copy(const char* text) {
  // Unlike the label's copy, this takes no null; AddRow passes an empty string instead.
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

bool ClockReached(std::uint32_t now, std::uint32_t when) {
  // Compares through the signed difference so the millisecond clock may wrap: now 5 and when
  // 4294967294 differ by 7, which counts as reached.
  return static_cast<std::int32_t>(now - when) >= 0;
}

}  // namespace

GUIList* GUIList::Create(GUIMain* root, float x, float y, float width, float row_height,
                         float rows_shown) {
  GUIList* list = new GUIList();
  list->owner = root;
  list->x = x;
  list->y = y;
  list->width = width;
  list->row_height = row_height;
  list->rows_shown = rows_shown;
  list->columns = 0;
  list->rows = 0;
  list->cells = nullptr;
  list->filled = 0;
  list->created = gui::CurrentGame().Clock();
  list->scroll = 0;
  list->scroll_held = 0;
  list->next_repeat = list->created;
  if (root != nullptr) root->AddElement(list);
  return list;
}

GUIList::~GUIList() {
  FreeCells();
  delete[] cells;
  cells = nullptr;
}

void GUIList::FreeCells() {
  if (cells == nullptr) return;
  // Frees every cell string but keeps the table, so Reset empties the rows and keeps the grid.
  for (int i = 0; i < columns * rows; ++i) {
    delete[] cells[i];
    cells[i] = nullptr;
  }
  filled = 0;
  scroll = 0;
}

void GUIList::SetGrid(int new_columns, int new_rows) {
  FreeCells();
  delete[] cells;
  cells = nullptr;
  columns = 0;
  rows = 0;
  if (new_columns <= 0 || new_rows <= 0) return;
  // Cells are indexed with ints, and a 32-bit host must not see the size wrap.
  const std::int64_t count = static_cast<std::int64_t>(new_columns) * new_rows;
  // E.g. 5000 by 5000 is 25,000,000 cells, over the limit, so no grid is made and columns and rows
  // stay 0.
  if (count > kMaxCells) return;
  // The trailing () sets every pointer to null, which marks empty cells.
  cells = new char*[static_cast<std::size_t>(count)]();
  columns = new_columns;
  rows = new_rows;
}

int GUIList::AddRow(char* text, int column) {
  if (cells == nullptr || column < 0 || column >= columns || filled >= rows) return -1;
  // Each call claims the next row and sets one column of it; the row's other cells stay null and
  // Render skips them.
  const int row = filled++;
  Cell(column, row) = Copy(text != nullptr ? text : "");
  return row;
}

bool GUIList::RemoveRow(int row) {
  if (cells == nullptr || row < 0 || row >= filled) return false;
  for (int column = 0; column < columns; ++column) {
    delete[] Cell(column, row);
    // Shifts this column's entries below the removed row up one place and clears the last filled
    // slot.
    for (int r = row; r + 1 < filled; ++r) Cell(column, r) = Cell(column, r + 1);
    Cell(column, filled - 1) = nullptr;
  }
  --filled;
  // Brings scroll back into range: with 10 filled, 4 shown and scroll 6, removing a row leaves 9
  // filled and scroll 5.
  SetScroll(scroll);
  return true;
}

char* GUIList::GetRowText(int column, int row) {
  if (cells == nullptr || column < 0 || column >= columns || row < 0 || row >= rows) {
    return nullptr;
  }
  return Cell(column, row);
}

void GUIList::Reset() { FreeCells(); }

// Truncates the float count, e.g. 4.5 shows 4; a negative count shows 0.
int GUIList::RowsShown() const { return std::max(0, static_cast<int>(rows_shown)); }
bool GUIList::Scrollable() const { return filled > RowsShown(); }
int GUIList::GetScroll() { return scroll; }

void GUIList::SetScroll(int first_row) {
  // E.g. 10 filled and 4 shown allows 0 to 6; with no more filled than shown, only 0.
  scroll = std::clamp(first_row, 0, std::max(0, filled - RowsShown()));
}

void GUIList::Process() {
  if (!TakesInput()) return;
  gui::Game& game = gui::CurrentGame();
  if (!game.LeftButtonDown() || !Scrollable()) {
    scroll_held = 0;
    return;
  }
  const std::uint32_t now = game.Clock();
  if (GUI::MouseJustPressed()) {
    const gui::Cursor& cursor = gui::TheCursor();
    // The strip is one row_height square wide on the right edge, its width taken into virtual x;
    // its top square scrolls up and its bottom square down.
    const float right = x + gui::WidthInVirtualX(width) / 2;
    const float strip = gui::WidthInVirtualX(row_height);
    const float top = y - row_height * rows_shown / 2;
    const float bottom = y + row_height * rows_shown / 2;
    scroll_held = 0;
    if (GUI::AreCoordsInRect(cursor.x, cursor.y, right - strip, top, right, top + row_height)) {
      scroll_held = -1;
    } else if (GUI::AreCoordsInRect(cursor.x, cursor.y, right - strip, bottom - row_height, right,
                                    bottom)) {
      scroll_held = 1;
    }
    if (scroll_held != 0) {
      SetScroll(scroll + scroll_held);
      // One step at once, then after 400 ms a step every 100 ms while the button stays down.
      next_repeat = now + kRepeatDelayMs;
    }
    return;
  }
  if (scroll_held != 0 && ClockReached(now, next_repeat)) {
    SetScroll(scroll + scroll_held);
    next_repeat = now + kRepeatEveryMs;
  }
}

void GUIList::Render() {
  if (!render_state) return;
  const float centre_x = gui::ToPixelsX(x);
  const float centre_y = gui::ToPixelsY(y);
  const float half_width = gui::SizeToPixels(width) / 2;
  const float half_height = gui::SizeToPixels(row_height * rows_shown) / 2;
  const float left = centre_x - half_width;
  const float right = centre_x + half_width;
  const float top = centre_y - half_height;
  const float bottom = centre_y + half_height;
  const float frame = gui::SizeToPixels(kFrame);

  GUI::DrawRect(left, top, right, bottom, 0, 0, 0, 255);
  void* corners = owner->FindTexture("list_corners");
  gui::DrawTexture(corners, left - frame, top - frame, left, top, 0, 0, 0.5f, 0.5f, 255);
  gui::DrawTexture(corners, right, top - frame, right + frame, top, 0.5f, 0, 1, 0.5f, 255);
  gui::DrawTexture(corners, left - frame, bottom, left, bottom + frame, 0, 0.5f, 0.5f, 1, 255);
  gui::DrawTexture(corners, right, bottom, right + frame, bottom + frame, 0.5f, 0.5f, 1, 1, 255);
  void* across = owner->FindTexture("list_horisontal_borders");
  gui::DrawTexture(across, left, top - frame, right, top, 0, 0, 1, 0.5f, 255);
  gui::DrawTexture(across, left, bottom, right, bottom + frame, 0, 0.5f, 1, 1, 255);
  void* down = owner->FindTexture("list_vertical_borders");
  gui::DrawTexture(down, left - frame, top, left, bottom, 0, 0, 0.5f, 1, 255);
  gui::DrawTexture(down, right, top, right + frame, bottom, 0.5f, 0, 1, 1, 255);

  void* buttons = owner->FindTexture("scroll_buttons");
  void* scroller = owner->FindTexture("scroller");
  const float strip = gui::SizeToPixels(row_height);
  const bool scrollable = Scrollable();
  const float text_right = scrollable ? right - strip : right;
  if (scrollable) {
    gui::DrawTexture(buttons, right - strip, top, right, top + strip, 0, 0, 1, 0.5f, alpha);
    gui::DrawTexture(buttons, right - strip, bottom - strip, right, bottom, 0, 0.5f, 1, 1, alpha);
    const float track_top = top + strip;
    const float track = bottom - strip - track_top;
    // The thumb shows the shown share of filled rows: a 200-pixel track with 10 filled, 4 shown
    // and scroll 3 puts it 60 pixels down and 80 long; filled is at least 1 here.
    const float thumb_top = track_top + track * static_cast<float>(scroll) / filled;
    const float thumb = track * static_cast<float>(RowsShown()) / filled;
    gui::DrawTexture(scroller, right - strip, thumb_top, right, thumb_top + thumb, 0, 0, 1, 1,
                     alpha);
  }
  if (cells == nullptr || columns <= 0) return;

  // Cell text stays inside the body: the draw area is narrowed for it and then put back.
  const GUI& gui = *GUI::Instance;
  const bool was_clipping = gui.clipping;
  const float saved[4] = {gui.area_left, gui.area_top, gui.area_right, gui.area_bottom};
  // When a draw area is already set, the body is intersected with it, so cell text stays inside
  // both.
  GUI::SetDrawArea(was_clipping ? std::max(left, saved[0]) : left,
                   was_clipping ? std::max(top, saved[1]) : top,
                   was_clipping ? std::min(text_right, saved[2]) : text_right,
                   was_clipping ? std::min(bottom, saved[3]) : bottom);
  const float column_width = (text_right - left) / columns;
  const float screen_width = gui::ScreenWidth();
  const int shown = RowsShown();
  for (int i = 0; i < shown && scroll + i < filled; ++i) {
    // Centre of shown row i in virtual y, counted from the body's top.
    const float row_y = y - row_height * rows_shown / 2 + row_height * (i + 0.5f);
    for (int column = 0; column < columns; ++column) {
      char* text = Cell(column, scroll + i);
      if (text == nullptr) continue;
      // Turns the column's left pixel edge back into virtual x, where the screen width maps to
      // 1024.
      const float cell_left = (left + column * column_width) * 1024.0f / screen_width;
      GUI::TextDraw(text, owner, cell_left + gui::WidthInVirtualX(kCellPadding), row_y,
                    row_height * kTextShare, 255, 255, 255, alpha, TEXT_ALIGN_LEFT);
    }
  }
  if (was_clipping) {
    GUI::SetDrawArea(saved[0], saved[1], saved[2], saved[3]);
  } else {
    GUI::ResetDrawArea();
  }
}
