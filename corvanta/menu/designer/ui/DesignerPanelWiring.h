#pragma once

// Joins the property panel's widgets and controller to the panel commands of
// the designer window: the commands see the panel's values (font label, edge
// box, style options) and write back through its controller, and the panel's
// command buttons run the commands.
namespace cv::menu {

class DesignerPanelCommands;
class PropertyPanelView;
class mdiFrontPage;

void ConnectPanelCommands(mdiFrontPage& window, PropertyPanelView& view, DesignerPanelCommands& commands);

} // namespace cv::menu
