#pragma once

#include <functional>

class QWidget;

// The main window's Publish command: the publish wizard, and the Video DVD
// burn that its "Video DVD" choice asks for.
namespace PublishCommand {

// frmMain.BurnVideoDVD: cleared before the wizard opens, set when the user
// chose "Video DVD".
inline bool BurnVideoDVD = false;

// The main window's Video DVD burn command; without one the user is told it
// is not available.
void SetVideoDvdBurner(std::function<void()> burner);

// pctPublish_Click: opens the wizard modally and, when the user chose "Video
// DVD", runs the Video DVD burn command.
void pctPublish_Click(QWidget* owner);

} // namespace PublishCommand
