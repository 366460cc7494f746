#pragma once
// Everything a plug-in needs to build menus with the toolkit.
#include "gui/draw_queue.h"
#include "gui/element.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/button.h"
#include "gui/widgets/check_box.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/text_field.h"
#include "gui/widgets/window.h"
