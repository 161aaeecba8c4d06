#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The importers a user can start from the project: the programs "Pull
// <source>" in the program folder, and the interchange file.
namespace ImporterList {

// The source names of the importer programs (executable files named "Pull "
// and a name), in the file layer's name order.
QStringList SourceNames(const QString& programFolder);
// The list's rows: each source name after two blanks, then "  CV Import File".
QStringList Rows(const QString& programFolder);

struct Places {
    QString programFolder;
    QString dataFolder;
    QString projectFolder; // the current project's folder, ending with a separator
};

// What choosing a row did.
enum class Outcome {
    Nothing,          // no row
    Instructions,     // the family tree program's own export was explained
    GenericImport,    // the interchange file: the caller imports it
    ImporterStarted,  // the hand-off written and the importer started
};

// Runs the choice of a row. The family tree row asks first whether the file
// is of the 2008 version or later (True: the plug-in instructions).
Outcome Choose(const QString& rowText, const Places& places, const std::function<bool()>& isNewFamilyTreeFile,
               const std::function<void()>& showPluginInstructions);

// "Pull <source>.knvl": the hand-off record an importer reads at its start.
QString HandOffName(const QString& source);

} // namespace ImporterList
