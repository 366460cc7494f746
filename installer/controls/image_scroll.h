#pragma once
#include <array>
#include <functional>
#include <vector>

#include "installer/ui/control.h"
#include "installer/ui/picture.h"

namespace quillon::controls {

// A vertical column of pictures, each scaled into a square cell, scrolled one cell at a time
// with a short animation (the mod's screenshots).
class TSPImageScroll : public ui::Control {
 public:
  struct Item {
    ui::Picture picture;
    int index = 0;
    // In control coordinates; real numbers, as the animation moves them in steps.
    double left = 0, top = 0, right = 0, bottom = 0;
    ui::Rect Bounds() const;
  };

  TSPImageScroll();

  // The largest cell and gap between cells, in pixels: far beyond any screen, yet their sums
  // cannot overflow.
  static constexpr int kMaxCell = 4096;
  static constexpr int kMaxSpace = 4096;

  int SpaceImages() const { return space_; }
  // Clamped to 0..kMaxSpace.
  void SetSpaceImages(int v);
  int MaxImageHeight() const { return cell_; }
  // Clamped to 32..kMaxCell.
  void SetMaxImageHeight(int v);
  bool ShowGrid() const { return show_grid_; }
  void SetShowGrid(bool on);
  int GridLineWidth() const { return grid_width_; }
  // 1..4 (larger becomes 4); 0 or less switches the grid off.
  void SetGridLineWidth(int v);
  int Margin() const { return margin_; }
  // Below 0 becomes 0; a margin of half the cell or more is drawn as the largest that leaves
  // a picture a pixel.
  void SetMargin(int v);
  int ScrollSpeed() const { return speed_; }
  // Clamped to 1..1000 ms.
  void SetScrollSpeed(int v);
  bool DrawShadow() const { return draw_shadow_; }
  void SetDrawShadow(bool on);
  ui::Color GridColor = ui::Rgb(90, 90, 90);
  // The sixteen shadow pieces (program resources "PngImage_1".."PngImage_16"), clockwise from
  // the top-left corner: per side its corner, the piece after it, the stretched middle and the
  // piece before the next corner.
  void SetShadowPieces(std::array<ui::Bitmap, 16> pieces);

  std::function<void(const ui::Picture&, int index)> OnImageClick;

  void AddPicture(const ui::Picture& picture);
  void LockUpdate();
  void UnlockUpdate();
  void Scroll(int step);
  void StopScroll();
  int rImagesCount() const { return int(items_.size()); }
  bool FindNext() const;
  bool FindFirst() const;
  const ui::Picture* fPicture(int index) const;
  // Removes every picture.
  void Clear();
  // Raises the click for a picture as if it had been clicked (the viewer's stepping).
  void SelectPicture(int index);

  double Position() const { return position_; }
  bool Scrolling() const { return timer_.Enabled(); }
  int ClickedIndex() const { return clicked_; }
  const std::vector<Item>& Items() const { return items_; }
  // The rectangle a picture of this size gets in cell `index` (before any scrolling).
  void CellRect(int width, int height, int index, double* l, double* t, double* r, double* b) const;

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseUp(ui::MouseButton b, int shift, ui::Point p) override;

 protected:
  void Placed() override { timer_.SetService(HostTimers()); }

 private:
  void Tick();
  int IndexAt(ui::Point p) const;
  void PaintShadow(ui::Canvas& canvas, const ui::Rect& r) const;
  const ui::Bitmap& Scaled(std::size_t i, const ui::Rect& r);

  int space_ = 4;
  int cell_ = 100;
  bool show_grid_ = false;
  int grid_width_ = 1;
  int margin_ = 0;
  int speed_ = 10;
  bool draw_shadow_ = false;
  std::array<ui::Bitmap, 16> shadow_;
  std::vector<Item> items_;
  std::vector<ui::Bitmap> scaled_;
  int locks_ = 0;
  double position_ = 0;
  double shift_ = 0;  // how far the column has moved up in all
  bool down_ = false;
  int step_ = 0;
  int travelled_ = 0;
  int pressed_ = -1;
  int clicked_ = -1;
  ui::Timer timer_;
};

}  // namespace quillon::controls
