#include "gui/testing/fifteen_widget_frame.h"

#include <string>
#include <vector>

#include "gui/gui_api.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/demo_menu.h"

namespace gui::testing {
namespace {

std::string DictionaryBytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  return std::string(file.begin(), file.end());
}

}  // namespace

FifteenWidgetFrame::FifteenWidgetFrame() {
  fixture_.game.files["C:\\game\\menu.txd"] = DictionaryBytes(skin::WidgetTextures());
  fixture_.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.DAT"] = skin::FontMetricsFile();
  fixture_.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.TXD"] =
      DictionaryBytes({skin::FontTexture()});
  GUIMain* root = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                                  const_cast<char*>("vt_font"));
  BuildFifteenWidgetWindow(root, values_);
  root->SetMouseState(true);
  CountingDevice warm_up;
  GUI::Process();
  GUI::Render();
  FlushQueue(warm_up);
}

int FifteenWidgetFrame::Run(RenderDevice& device) {
  fixture_.game.NextFrame(false, 0.5f, 0.25f);
  GUI::Process();
  GUI::Render();
  const int shapes = QueuedShapeCount();
  FlushQueue(device);
  return shapes;
}

}  // namespace gui::testing
