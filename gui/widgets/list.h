#pragma once
#include <cstdint>

#include "gui/element.h"

// A list of rows of text cells in a grid of columns, showing a window of rows that scroll
// buttons move (held, they repeat).
class GUI_API GUIList : public GUIElement {
 public:
  // Centre x, y; width; height of one row; rows shown at once.
  static GUIList* Create(GUIMain* root, float x, float y, float width, float row_height,
                         float rows_shown);
  ~GUIList() override;
  void Process() override;
  void Render() override;

  // A new empty grid of `columns` by `rows` cells (none when either is not positive or there
  // would be more than 2^24 cells).
  void SetGrid(int columns, int rows);
  // Fills the next row with `text` in `column`: the row's index, or -1 when there is no grid,
  // the column is not in it or every row is filled.
  int AddRow(char* text, int column);
  // Removes a filled row, moving the rows below it up; false when there is no grid or no such
  // row.
  bool RemoveRow(int row);
  // The text of a cell, or null.
  char* GetRowText(int column, int row);
  // Empties every row.
  void Reset();

  // The first row shown, and how far it can go.
  int GetScroll();
  void SetScroll(int first_row);

  float width;
  float row_height;
  float rows_shown;
  int columns;
  int rows;
  char** cells;  // row by row: cells[row * columns + column]
  int filled;
  std::uint32_t created;
  int scroll;
  int scroll_held;  // -1 up, 1 down, 0 none
  std::uint32_t next_repeat;

 private:
  int RowsShown() const;
  bool Scrollable() const;
  char*& Cell(int column, int row) { return cells[row * columns + column]; }
  void FreeCells();
};
