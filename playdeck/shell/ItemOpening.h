#pragma once

#include "mdlKNVLShell.h"

#include <QString>

// Opening an item file in another program, as the menu page and the project
// viewer both do it: the desktop's application for its type first, then the
// reader programs that travel with the project, then the offers to install a
// reader or visit a family program's web site. A program, a script or a
// launcher file given as an item is never run: it counts as a file no
// software reads.
namespace ItemOpening {

// Who opens: the two differ only for Raredo Tree Maker files without a
// reader row (the viewer hands them to the genealogy viewer when it travels
// with the project; the menu page offers the vendor's page).
enum class Opener { MenuPage, ProjectViewer };

// The text "It appears that you have no software installed that will read
// this "<ext>" file.", the extension in the file name's own letter case.
QString NoSoftwareSentence(const QString& path);

// "<program>" could not be started: what a reader that failed to start shows.
QString NotStartedSentence(const QString& program);

// The desktop first (true when something opened the file), then the readers.
void OpenItemFile(const QString& path, Opener opener);

// What follows when the desktop could not open the file: the reader row of
// its extension, else the family programs' questions, else the plain
// message.
void OfferReaders(const QString& path, Opener opener);

// Starts the genealogy viewer on the file: its full path as one argument.
// The callers here show NotStartedSentence when it did not start, but not
// after the user said No to running it.
mdlKNVL::RunOutcome RunGenealogyViewer(const QString& program, const QString& path);

// The reader box of the viewer: the genealogy viewer gets the item file,
// any other reader program is its installer and runs without arguments.
// Nothing when the reader is empty or missing.
void RunOfferedReader(const QString& reader, const QString& itemPath);

} // namespace ItemOpening
