#pragma once

#include <QList>
#include <QString>

#include <functional>

// The list of the DVD movie selection: every slideshow and video item of the
// project's FILES folders with the disc movie found for it, and the
// instruction text above the list.
namespace DvdMovieSelection {

struct Row {
    QString title; // "Slideshow": the item's title, else its file name
    QString kind; // "Movie": "DVD", "Super Video CD", "Video CD" or "(none)"
    QString time; // "Time": the movie's length, "m:ss"
    QString movieKey; // "MovieFilename": "FILES00000003\Summer.cslid"
    QString itemPath; // the item's full path (the row's tag)
    bool IsDvd() const { return kind == QLatin1String("DVD"); }
};

inline const QString kDefaultText = QStringLiteral(
    "You are editing your DVD menu.  Below are the available DVD slideshow movies in this project.  Select one for "
    "this button.");
inline const QString kNoSlideshowsText = QStringLiteral(
    "No DVD slideshow movies were found in your project.  To create a slideshow, go into the Project Builder from "
    "the main menu, add your pictures and sound into your project, and then click the \"Slideshow\" icon at the top "
    "of the window.");
inline const QString kNoDvdMoviesText = QStringLiteral(
    "You must first generate a DVD movie from your slideshow.  In the Project Builder, go into your slideshow and "
    "click the \"Movie\" tab in the lower right corner.");

struct Hooks {
    // Let window messages run; true stops the listing.
    std::function<bool()> cancelled;
    // The movie's length text ("" when unknown).
    std::function<QString(const QString& path)> duration;
    // The item's title from its folder's item list ("" when none).
    std::function<QString(const QString& folderName, const QString& fileName)> title;
};

// The kind of a disc movie by its name.
QString KindOfMovie(const QString& movieFileName);
// The rows of the Files folder's FILES folders (names of 13 characters
// beginning "FILES"); empty when cancelled.
QList<Row> List(const QString& filesFolder, const Hooks& hooks);
QString InstructionText(const QList<Row>& rows);
// The row that is current at first: the first whose key equals fileChosen
// exactly; -1 when none.
int ChosenRow(const QList<Row>& rows, const QString& fileChosen);

} // namespace DvdMovieSelection
