#pragma once

#include "SoundPanelWindowHost.h"

#include <QStringList>

// The item editor's large panel on the item's narration. The editor owns
// it, shows an item through ShowItem and calls Close before it closes or
// hides; files dropped on its "Narration" label go to DropFiles.
class ItemEditorSoundHost final : public SoundPanelWindowHost {
    Q_OBJECT
public:
    explicit ItemEditorSoundHost(QWidget* window, QWidget* panelParent = nullptr);

    // The item on show (its full path) and the folder that holds it (ending
    // with "/"): a play or recording of the previous item is ended first.
    void ShowItem(const QString& itemPath, const QString& soundDir);
    // The narration pattern and folder set by the opener (Details).
    void ShowNarration(const QString& narrationPattern, const QString& soundDir);
    void DropFiles(const QStringList& files);
    // The editor closes: a play stops, a recording is finished.
    void Close();
    // Whether a file now matches the narration pattern.
    bool HasNarration() const;
};
