#include "JetTableSource.h"

#include "JetTable.h"

namespace jet {

JetTableSource::~JetTableSource() = default;

bool JetTableSource::HasTable(const QString& name) const
{
    return TableNames().contains(name, Qt::CaseInsensitive);
}

} // namespace jet
