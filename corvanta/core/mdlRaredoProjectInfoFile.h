#pragma once

#include <QString>

// The project information file of the old layout, "project.kvb" (lines of a
// key, "=" and a value; TITLE, AUTHOR and NOTES are read), becomes the
// project record "project.knvl". The project lists call it for a project
// folder that has "project.kvb" but no "project.knvl", before they read the
// title; opening such a project does it too.
namespace mdlRaredo {

// Writes projectFolder + "project.knvl" (replacing one of any letter case)
// from projectFolder + "project.kvb" (found in any letter case): title,
// author and notes ("~~!" in NOTES is a line break; the last line of a key
// wins; a missing key gives an empty value) and the running program's
// version. projectFolder ends with "/" (a missing one is added). False, with
// the failure logged and shown as "ConvertProjectInfoFile", when there is no
// "project.kvb" or the record cannot be written; nothing is written then.
bool ConvertProjectInfoFile(const QString& projectFolder);

} // namespace mdlRaredo
