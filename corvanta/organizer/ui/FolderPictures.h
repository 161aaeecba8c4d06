#pragma once

#include <QList>
#include <QPixmap>

// The folder tree's four node pictures, numbered from 1 as the tree stores
// them: 1 a folder, 2 the open (selected) folder, 3 and 4 the same for a
// free folder, marked with a blue star. The organizer's tree and every
// window that copies it (the slideshow's folder chooser) show these.
const QList<QPixmap>& FolderPictures();
