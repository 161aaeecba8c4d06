#pragma once

#include <QStringList>

#include <memory>

namespace jet {

class JetTable;

// An open database, read only: its tables by name.
class JetTableSource {
public:
    JetTableSource() = default;
    JetTableSource(const JetTableSource&) = delete;
    JetTableSource& operator=(const JetTableSource&) = delete;
    virtual ~JetTableSource();

    // The user tables (no system tables), in name order, case-insensitively.
    virtual QStringList TableNames() const = 0;
    // A new cursor on the table whose name matches without regard to case;
    // raises JetError when there is none.
    virtual std::unique_ptr<JetTable> OpenTable(const QString& name) = 0;

    bool HasTable(const QString& name) const;

    // Raises JetError (Kind::OtherProgram) when any of these tables is
    // missing: the file is an Access database, but not one of the program
    // named (a Brinmoor or Chronwell file).
    void RequireTables(const QStringList& tables, const QString& fileName, const QString& program) const;
    static QString OtherProgramText(const QString& fileName, const QString& program);
};

} // namespace jet
