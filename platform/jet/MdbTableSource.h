#pragma once

#include "JetTableSource.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace jet {

// A Jet 3 or Jet 4 database file opened read-only through libmdb. libmdb
// runs in a reader program of our own (JetReader, beside the running
// program), which sends each table whole when it is first opened: a damaged
// file that crashes libmdb, hangs it or makes it talk garbage becomes a
// JetError here, never a crash of the program that reads the file.
class MdbTableSource final : public JetTableSource {
public:
    // The reader program and how long an answer may stay silent.
    struct Reader {
        QString Program; // empty: JetReader beside the running program
        int SilenceMs = 60000;
    };

    // Raises JetError when the file is missing, is not a Jet database or is
    // damaged.
    explicit MdbTableSource(const QString& fileName);
    MdbTableSource(const QString& fileName, const Reader& reader);
    ~MdbTableSource() override;

    QStringList TableNames() const override;
    // Raises JetError also when the table's pages are damaged.
    std::unique_ptr<JetTable> OpenTable(const QString& name) override;
    const QString& FileName() const { return m_fileName; }

    // The message of a file that libmdb cannot read to its end.
    static QString DamagedText(const QString& fileName);

    // What the reader's answers make, parsed as the source parses them, for
    // answers that did not come from a reader (tests, fuzzing): the table
    // names of its first answer, and the table of an OpenTable answer (whose
    // long binary values then raise JetError: no reader is behind it). None
    // when the answer does not parse.
    static std::optional<QStringList> TableNamesFromAnswer(const QByteArray& answer);
    static std::unique_ptr<JetTable> TableFromAnswer(QByteArray answer);

    struct Connection;
    struct TableData;

private:
    QString m_fileName;
    std::shared_ptr<Connection> m_connection;
    QStringList m_tableNames;
    // Tables already read, by name in lower case: a second cursor on one
    // shares its rows.
    std::map<QString, std::shared_ptr<const TableData>> m_tables;
};

} // namespace jet
