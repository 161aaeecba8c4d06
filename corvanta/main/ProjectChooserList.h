#pragma once

#include <QList>
#include <QString>

// The projects the project chooser offers from a folder of another
// installation or of the network.
namespace mdlProjects {

struct ChooserRow {
    QString title;
    QString folder; // the project's folder, ending with "/"
};

// The names "KVP*.*" of exactly eight characters in folder, in listing
// order, then the folder itself when it is a project folder: each is offered
// when its record has a title and its "size.dat" a size above 0. An old
// information file alone is converted first. An empty folder text offers
// nothing.
QList<ChooserRow> ListImportCandidates(const QString& folder);

} // namespace mdlProjects
