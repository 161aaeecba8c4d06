/*
 * Checks by name, through the list TableNames gives, whether a database holds the tables a program
 * needs, and raises the error for a file that belongs to another program.
 */
#include "JetTableSource.h"

#include "JetError.h"
#include "JetTable.h"

namespace jet {

JetTableSource::~JetTableSource() = default;

bool JetTableSource::HasTable(const QString& name) const
{
    return TableNames().contains(name, Qt::CaseInsensitive);
}

void JetTableSource::RequireTables(const QStringList& tables, const QString& fileName, const QString& program) const
{
    // Fetched once for all the lookups; an empty list of tables raises nothing.
    const QStringList names = TableNames();
    for (const QString& t : tables)
        if (!names.contains(t, Qt::CaseInsensitive))
            throw JetError(OtherProgramText(fileName, program), JetError::Kind::OtherProgram);
}

QString JetTableSource::OtherProgramText(const QString& fileName, const QString& program)
{
    return QStringLiteral("The file %1 is an Access database, but not a %2 file.").arg(fileName, program);
}

} // namespace jet
