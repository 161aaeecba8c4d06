#pragma once

#include <QString>

// The menu page of a project in the old layout: "FrontPage.dat" in the
// FrontPg folder, with its pictures beside it as .pic files, becomes the
// current page file "Image.knvl" with JPEG pictures. Run once, by the old
// project conversion.
namespace mdlRaredo {

// Converts the current project's FrontPg folder. Does nothing when
// FrontPage.dat is missing. Failures are logged as "ConvertFrontPage" or
// "ConvertFrontPagePictures"; the caller is not told.
void ConvertFrontPage();
// The same on any FrontPg folder (ending with "/").
void ConvertFrontPageIn(const QString& frontPageFolder);

// The three function fields ("function", "function info", "function info
// caption") of a button whose old target was oldFunction, as record lines at
// the writer's current depth.
QString MapOldButtonFunction(const QString& oldFunction);

// Turns the picture file sourceName of the folder (found in any letter case,
// read by its content: bitmap, icon, GIF or JPEG) into the JPEG targetName
// beside it. False without a report when the source is missing; False with
// a logged error when it cannot be read or the JPEG cannot be written. The
// source stays.
bool ConvertFrontPagePictures(const QString& frontPageFolder, const QString& sourceName, const QString& targetName);

} // namespace mdlRaredo
