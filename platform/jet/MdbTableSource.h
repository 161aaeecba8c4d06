#pragma once

#include "JetTableSource.h"

#include <QString>

#include <memory>

namespace jet {

// A Jet 3 or Jet 4 database file opened read-only through libmdb.
class MdbTableSource final : public JetTableSource {
public:
    // Raises JetError when the file is missing or is not a Jet database.
    explicit MdbTableSource(const QString& fileName);
    ~MdbTableSource() override;

    QStringList TableNames() const override;
    std::unique_ptr<JetTable> OpenTable(const QString& name) override;
    const QString& FileName() const { return m_fileName; }

private:
    struct Handle;
    QString m_fileName;
    std::shared_ptr<Handle> m_handle;
    QStringList m_tableNames;
};

} // namespace jet
