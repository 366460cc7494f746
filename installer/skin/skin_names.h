#pragma once
#include <string>
#include <vector>

namespace quillon::skin {

// Every picture of the default skin, by the name it is embedded under. The screenshot strip's
// sixteen shadow pieces are "PngImage_1" .. "PngImage_16".
inline std::vector<std::string> PictureNames() {
  std::vector<std::string> names = {
      "window_background",
      "btn_primary_left", "btn_primary_center", "btn_primary_right",
      "btn_primary_left_mouse", "btn_primary_center_mouse", "btn_primary_right_mouse",
      "btn_secondary_left", "btn_secondary_center", "btn_secondary_right",
      "btn_secondary_left_mouse", "btn_secondary_center_mouse", "btn_secondary_right_mouse",
      "btn_primary_left_disable", "btn_primary_center_disable", "btn_primary_right_disable",
      "btn_secondary_left_disable", "btn_secondary_center_disable", "btn_secondary_right_disable",
      "ib_close", "ib_up", "ib_down", "ib_browse",
      "check_box",
      "slider_track", "slider_thumb",
      "progress_background", "progress_fill", "progress_decor",
      "tab", "tab_mouse", "tab_active",
      "picture_back", "picture_back_disable", "picture_label",
      "flag_ru", "flag_en", "flag_de", "flag_fr",
      "path_edit_background", "path_edit_inner",
      "lb_left", "lb_right", "lb_left_mouse", "lb_right_mouse",
      "separator",
      "cs_outer_left", "cs_outer_right", "cs_center_on", "cs_center_off", "cs_center_off_mouse",
      "cs_inner_on", "cs_inner_off", "cs_inner_off_mouse",
      "rpm_window", "icon_warning", "icon_error",
  };
  for (int i = 1; i <= 16; ++i) names.push_back("PngImage_" + std::to_string(i));
  return names;
}

}  // namespace quillon::skin
