/*
 * Keeps the item editor's panel on one narration pattern. Showing an item derives the pattern from
 * its path, stores it as the target, takes the panel's module over and has it look for the file.
 */
#include "ItemEditorSoundHost.h"

#include "SoundPanelRules.h"
#include "mdlAutoPlaySound.h"
#include "mdlKNVL.h"

ItemEditorSoundHost::ItemEditorSoundHost(QWidget* window, QWidget* panelParent)
    : SoundPanelWindowHost(window, panelParent, Kind::Editing)
{
}

void ItemEditorSoundHost::ShowItem(const QString& itemPath, const QString& soundDir)
{
    StopOwnSound();
    ShowNarration(mdlKNVL::AutoPlaySoundFile(itemPath, false), soundDir);
}

void ItemEditorSoundHost::ShowNarration(const QString& narrationPattern, const QString& soundDir)
{
    // Stopped before SetTarget, because the stop writes the stored target back to the module and
    // must still find the previous one.
    StopOwnSound();
    SetTarget(narrationPattern, soundDir);
    TakeHost();
    mdlAutoPlaySound::ASCheckForFile(false, soundDir);
}

void ItemEditorSoundHost::DropFiles(const QStringList& files)
{
    TakeHost();
    mdlAutoPlaySound::AS_OLEDragDrop(files);
}

void ItemEditorSoundHost::Close()
{
    StopOwnSound();
}

bool ItemEditorSoundHost::HasNarration() const
{
    return !SoundPanelRules::FirstMatch(TargetSoundFile()).isEmpty();
}
