/*
 * Stands in for the editors by writing down each request and opening nothing. Only the picture
 * editor returns a value, the answer a test has set beforehand.
 */
#include "FakeEditors.h"

std::optional<PictureDetails> FakePictureEditor::EditPicture(
    const QString& fileName, const PictureDetails& current, const QString& newFileName)
{
    // The two names are joined by a bar; the details go to given at the same position.
    files << fileName + QLatin1Char('|') + newFileName;
    given << current;
    return answer;
}

void FakeSlideshowEditor::OpenSlideshow(const QString& folder, const QString& fileName, const QString& title)
{
    opened << folder + QLatin1Char('|') + fileName + QLatin1Char('|') + title;
}

void FakeItemEditor::OpenItem(const ItemEditorRequest& request) { opened << request; }

void FakeSoundPanel::SetTarget(Host host, const QString& soundFile)
{
    // The host is written as its enum number, so reordering Host changes the recorded text.
    calls << QStringLiteral("SetTarget %1 ").arg(static_cast<int>(host)) + soundFile;
}

void FakeSoundPanel::CheckForFile(bool playOnly, const QString& folder)
{
    calls << QStringLiteral("CheckForFile %1 ").arg(playOnly ? 1 : 0) + folder;
}

void FakeSoundPanel::SetSoundFile(const QString& soundFile) { calls << QStringLiteral("SetSoundFile ") + soundFile; }
