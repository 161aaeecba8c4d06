/*
 * Opens a project table's memo file under the name TableFileName resolves.
 */
#include "WTMGFPT.h"

#include "TableFileName.h"

WTMGFPT::WTMGFPT(const QString& folder, QChar letter, const QString& prefix)
        : WFPTFile(dbase::TableFileName(folder, letter, prefix, QStringLiteral(".fpt")))
{
}
