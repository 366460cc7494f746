// Painting the installer-sized gallery window natively: the whole window (what the first paint
// and a fade cost) and one button's area (what a hover costs), plus the screenshot strip's
// scaling of a full-HD picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "installer/gallery/gallery.h"
#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/native/truetype_text.h"

using namespace quillon;

namespace {

struct Window {
  std::unique_ptr<ui::TrueTypeText> text;
  ui::fake::ManualTimers timers;
  std::unique_ptr<ui::Surface> surface;
  skin::DefaultSkin skin;
  gallery::Gallery g;
  Window() {
    if (!ui::TrueTypeText::Open(ui::TrueTypeText::DefaultFolder(), &text) || !skin::DefaultSkin::Load(&skin)) std::abort();
    surface = std::make_unique<ui::Surface>(text.get(), &timers);
    g.Build(*surface, skin, true);
  }
};

void BM_WholeWindow(benchmark::State& state) {
  Window w;
  ui::Bitmap back(gallery::Gallery::kSize.width, gallery::Gallery::kSize.height);
  for (auto _ : state) {
    w.surface->Render(back, back.rect());
    benchmark::DoNotOptimize(back.data());
  }
  state.counters["pixels"] = double(back.width()) * back.height();
}
BENCHMARK(BM_WholeWindow)->Unit(benchmark::kMillisecond);

void BM_HoverRepaint(benchmark::State& state) {
  Window w;
  ui::Bitmap back(gallery::Gallery::kSize.width, gallery::Gallery::kSize.height);
  w.surface->Render(back, back.rect());
  bool over = false;
  for (auto _ : state) {
    over = !over;
    w.surface->MouseMove(over ? ui::Point{90, 124} : ui::Point{600, 590}, 0);
    ui::Rect dirty = w.surface->Dirty();
    w.surface->ClearDirty();
    w.surface->Render(back, dirty);
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_ScaleScreenshot(benchmark::State& state) {
  ui::Bitmap shot(1920, 1080, ui::Rgb(90, 120, 160));
  for (auto _ : state) {
    ui::Bitmap small = ui::Resample(shot, 100, 56);
    benchmark::DoNotOptimize(small.data());
  }
}
BENCHMARK(BM_ScaleScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
