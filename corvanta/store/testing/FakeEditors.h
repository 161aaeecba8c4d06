#pragma once

#include "EditorSeams.h"

#include <QList>
#include <QStringList>

// Editors for tests and for a main program that does not have them yet:
// each keeps what it was asked, and the picture editor answers as told.
class FakePictureEditor final : public PictureEditorSeam {
public:
    std::optional<PictureDetails> answer; // nullopt: cancelled
    QStringList files;
    QList<PictureDetails> given;
    std::optional<PictureDetails> EditPicture(
        const QString& fileName, const PictureDetails& current, const QString& newFileName) override;
};

class FakeSlideshowEditor final : public SlideshowEditorSeam {
public:
    QStringList opened; // "folder|file|title"
    void OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) override;
};

class FakeItemEditor final : public ItemEditorSeam {
public:
    QList<ItemEditorRequest> opened;
    void OpenItem(const ItemEditorRequest& request) override;
};

class FakeSoundPanel final : public SoundPanelSeam {
public:
    QStringList calls;
    void SetTarget(Host host, const QString& soundFile) override;
    void SetSoundFile(const QString& soundFile) override;
    void CheckForFile(bool playOnly, const QString& folder) override;
};
