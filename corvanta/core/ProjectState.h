#pragma once

#include <QString>

// The current project of the main program, shared by every subsystem.
struct ProjectStateRecord {
    qint32 ProjectNumber = 0;  // -1 when no project is current
    QString ProjectTitle;
    QString ProjectAuthor;
    QString ProjectNotes;
    QString ProjectsFolder;  // ends with "/"
    double ProjectSizeBytes = 0;
    // The details buffer handed into and out of the project-details dialog.
    QString DetailsTitle;
    QString DetailsNotes;
    QString DetailsAuthor;
    QString DetailsFile;
};

inline ProjectStateRecord ProjectState;

// Passed in place of a project or folder number: the current project, or no
// numbered subfolder.
constexpr qint32 CurrentProject = -50;
