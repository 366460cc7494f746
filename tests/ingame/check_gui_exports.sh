#!/usr/bin/env bash
# Plug-ins link GUI.vt by name: every class method and function they may call must be exported
# under its MinGW name, and GUI.vt must take AddHook and GetGameVersion from Hooks.asi by name.
# Usage: check_gui_exports.sh GUI.vt
set -euo pipefail
dll="$1"
objdump=i686-w64-mingw32-objdump
table="$($objdump -p "$dll")"
missing=0
while read -r name; do
  [ -z "$name" ] && continue
  if ! grep -w -- "$name" <<<"$table" >/dev/null; then
    echo "missing: $name"
    missing=1
  fi
done <<'NAMES'
_Z11Draw2DShapeiiiiiiii
_Z9SetVertexiiffffiiiiff
_ZN3GUI8InstanceE
_ZN3GUI11GameVersionE
_ZN3GUI11GetInstanceEv
_ZN3GUI4InitEv
_ZN3GUI6AddGUIEP7GUIMain
_ZN3GUI9RemoveGUIEP7GUIMain
_ZN3GUI7ProcessEv
_ZN3GUI6RenderEv
_ZN3GUI12SetFontsPathEPc
_ZN3GUI8LoadFontEPc
_ZN3GUI10UnloadFontEP7GUIFont
_ZN3GUI8TextDrawEPcP7GUIFontfffiiii9TextAlign
_ZN3GUI8TextDrawEPcP7GUIMainfffiiii9TextAlign
_ZN3GUI8DrawCharEcP7GUIFontfffiiii
_ZN3GUI8DrawRectEiffffffffii
_ZN3GUI8DrawRectEiffffffffiiiii
_ZN3GUI8DrawRectEffffiiii
_ZN3GUI11SetDrawAreaEffff
_ZN3GUI13ResetDrawAreaEv
_ZN3GUI19EnableTextureFilterEb
_ZN3GUI16MouseJustPressedEv
_ZN3GUI15AreCoordsInRectEffffff
_ZN7GUIMain6CreateEPcS0_S0_
_ZN7GUIMain10AddElementEP10GUIElement
_ZN7GUIMain13RemoveElementEP10GUIElement
_ZN7GUIMain7ProcessEv
_ZN7GUIMain6RenderEv
_ZN7GUIMain13SetMouseStateEb
_ZN7GUIMain7DestroyEv
_ZN10GUIElement14SetRenderStateEb
_ZN10GUIElement14GetRenderStateEv
_ZN10GUIElement14SetActiveStateEb
_ZN10GUIElement13IsStateActiveEv
_ZN10GUIElement6GetPosEPfS0_
_ZN10GUIElement6SetPosEff
_ZN10GUIElement15AreCoordsInRectEffffff
_ZN14GUIElementNode10AddElementEP10GUIElement
_ZN14GUIElementNode13RemoveElementEP10GUIElement
_ZN14GUIElementNode12GetFirstNodeEv
_ZN14GUIElementNode11GetLastNodeEv
_ZN14GUIElementNode15GetFirstElementEv
_ZN14GUIElementNode14GetLastElementEv
_ZN9GUIWindow6CreateEP7GUIMainffff
_ZN9GUIWindow14SetCaptionTextEPci
_ZN9GUIWindow15SetCaptionAlignE9TextAlign
_ZN9GUIWindow10AddElementEP10GUIElement
_ZN9GUIWindow13RemoveElementEP10GUIElement
_ZN8GUILabel6CreateEP7GUIMainffPcfP8GUIColor9TextAlign
_ZN8GUILabel7SetTextEPc
_ZN9GUISlider6CreateEP7GUIMainffffffPf
_ZN9GUISlider7SetTextEPci
_ZN9GUISlider11SetTextSizeEf
_ZN9GUISlider13SetButtonSizeEff
_ZN9GUISlider8SetValueEf
_ZN9GUISlider8GetValueEv
_ZN9GUISlider14SetUserAddressEPf
_ZN11GUICheckBox6CreateEP7GUIMainfffbPcfi
_ZN11GUICheckBox10SetCheckedEb
_ZN11GUICheckBox12GetIsCheckedEv
_ZN9GUIButton6CreateEP7GUIMainffff
_ZN9GUIButton7SetTextEPcfi
_ZN9GUIButton12SetTextAboveEPcfi
_ZN9GUIButton11SetTextSizeEf
_ZN9GUIButton16SetTextAboveSizeEf
_ZN9GUIButton12SetTextColorEP8GUIColorS1_S1_
_ZN9GUIButton17SetTextAboveColorEP8GUIColor
_ZN9GUIButton9OnPressedEv
_ZN9GUIButton9IsPressedEv
_ZN9GUIButton7ClickedEv
_ZN12GUITextField6CreateEP7GUIMainffffPcii
_ZN12GUITextField9AddSymbolEc
_ZN12GUITextField12RemoveSymbolEv
_ZN12GUITextField7GetTextEv
_ZN12GUITextField7GetTextEPc
_ZN12GUITextField7SetTextEPc
_ZN12GUITextField8GetFloatEv
_ZN12GUITextField6GetIntEv
_ZN12GUITextField8SetFloatEf
_ZN12GUITextField6SetIntEi
_ZN12GUITextField7IsEmptyEv
_ZN12GUITextField8SetFocusEb
_ZN12GUITextField16ProcessTextInputEv
_ZN12GUITextField15ProcessIntInputEv
_ZN7GUIList6CreateEP7GUIMainfffff
_ZN7GUIList7SetGridEii
_ZN7GUIList6AddRowEPci
_ZN7GUIList9RemoveRowEi
_ZN7GUIList10GetRowTextEii
_ZN7GUIList5ResetEv
NAMES
imports="$(sed -n '/DLL Name: Hooks.asi/,/^$/p' <<<"$table")"
for name in _Z7AddHookiPFvvE _Z14GetGameVersionv; do
  if ! grep -w -- "$name" <<<"$imports" >/dev/null; then
    echo "not imported from Hooks.asi: $name"
    missing=1
  fi
done
[ "$missing" = 0 ] && echo "GUI.vt exports every name plug-ins link, and imports Hooks by name"
exit "$missing"
