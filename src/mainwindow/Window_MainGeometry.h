#pragma once
// The main window's fixed layout: where each control sits in the content area.

#include <QPoint>
#include <QRect>

// Where each control sits in the content area (left, top, width, height).
namespace MainGeometry {
constexpr QRect TF_RegisterdServerList(20, 6, 240, 22);
constexpr QRect ListBox_ServerList(20, 30, 1280, 160);
constexpr QRect Btn_AddServer(20, 196, 140, 22);
constexpr QRect Btn_RemoveServer(170, 196, 140, 22);
constexpr QRect GroupBox_TabPanelPlace(18, 249, 1282, 242);
// Centred on the frame's top edge.
constexpr QRect TF_SettingTab(559, 238, 200, 22);
constexpr QPoint Container_BevelBtn1(1087, 225);
constexpr QRect Canvas_LeftFence(0, 250, 20, 242);
constexpr QRect Canvas_RIghtFence(1301, 245, 20, 242);
constexpr QRect Btn_GenerateCmdLine(20, 500, 220, 22);
// Centred above the result area.
constexpr QRect TF_CmdLineArea(560, 520, 200, 22);
constexpr QRect TF_Rsult(20, 544, 1280, 130);
constexpr QRect Btn_CopyToClipBoard(710, 684, 190, 22);
constexpr QRect Btn_SaveAsShellScript(910, 684, 190, 22);
constexpr QRect Btn_Mount(1110, 684, 190, 22);
constexpr QPoint PanelShowPos(20, 250);
constexpr QPoint BasicHidePos(-1480, 250);
constexpr QPoint ExpertHidePos(1520, 250);
} // namespace MainGeometry
