/*
 * Points the shared sound panel at the narration of the slideshow being edited and switches it off
 * when there is none. ShowSlideshow may be called again whenever the folder or file name changes.
 */
#include "SlideshowSoundHost.h"

#include "FileSystem.h"
#include "SlideshowDocument.h"
#include "mdlAutoPlaySound.h"
#include "mdlKNVL.h"

SlideshowSoundHost::SlideshowSoundHost(QWidget* window, QWidget* panelParent)
        : SoundPanelWindowHost(window, panelParent, Kind::Editing)
{
    if (Panel())
        Panel()->setEnabled(false);
}

void SlideshowSoundHost::ShowSlideshow(const QString& folder, const QString& fileName)
{
    // The old sound has to stop before SetTarget moves the panel to other files.
    StopOwnSound();
    m_attached = !fileName.isEmpty() && cv::fs::IsFolderKey(folder) && cv::fs::IsBareName(fileName);
    if (Panel())
        Panel()->setEnabled(m_attached);
    if (!m_attached) {
        // Nothing to record into: no other item's narration is touched.
        SetTarget(QString(), QString());
        SoundMode = 1;
        return;
    }
    const QString soundDir = SlideshowDocument::FilesFolder() + folder + QLatin1Char('/');
    SetTarget(mdlKNVL::AutoPlaySoundFile(soundDir + fileName, false), soundDir);
    TakeHost();
    mdlAutoPlaySound::ASCheckForFile(false, soundDir);
}

void SlideshowSoundHost::Close()
{
    StopOwnSound();
}
