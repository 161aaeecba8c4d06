#pragma once

#include "DvdWaitWindow.h"

class DiscMoviePreparation;

// "Prepare Movie": converts one video item into a Video DVD, Super Video CD
// or Video CD movie beside the item's slideshow movies. The organizer sets
// the four public variables and shows it modally.
class frmPrepareMovie final : public DvdWaitWindow {
    Q_OBJECT
public:
    explicit frmPrepareMovie(QWidget* parent = nullptr);
    ~frmPrepareMovie() override;

    // The organizer's variables: the source's full path, "dvd", "svcd" or
    // "vcd", the Files folder and the item's folder name.
    QString MovieFile;
    QString MoviePrepareType;
    QString FolderPath;
    QString CurrentFolderPath;

    // Reads the variables (the wait text and the target); call after
    // setting them, before showing.
    void Form_Load();
    QString TargetPath() const { return m_target; }
    // The job's result: true when the new movie is in place.
    bool Prepared() const { return m_prepared; }

protected:
    void StartItUp() override;

private:
    QString m_target;
    bool m_prepared = false;
};

// Shows the window for a video item; true when the movie was prepared.
bool PrepareDiscMovie(QWidget* owner, const QString& movieFile, const QString& kind, const QString& filesFolder,
    const QString& folderName);
