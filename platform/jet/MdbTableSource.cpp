/*
 * Reads an Access database through a separate reader program at the other end of a socket pair.
 * The constructor starts the reader, which sends the table names unasked; after that each request
 * is followed by reading its whole answer. OpenTable fetches a table's cells in one answer, keeps
 * the parsed data by lower-case name and hands out cursors that share it. Only long binary values
 * go back to the reader, one request each. The source and its cursors share one Connection, so a
 * failed exchange ends the reader for all of them.
 */
#include "MdbTableSource.h"

#include "JetError.h"
#include "JetReaderProtocol.h"
#include "JetTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace jet {

namespace {

QString OpenErrorText(const QString& fileName)
{
    return QStringLiteral("The database %1 cannot be opened: it is missing or it is not a Jet (Access) database.")
        .arg(fileName);
}

// The reader beside the running program; a test, benchmark or fuzz target
// runs from its own folder and finds the one the build made.
QString DefaultReaderProgram()
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString beside = QFileInfo(exe).absolutePath() + QStringLiteral("/JetReader");
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef CV_JET_READER_BUILT
    return QStringLiteral(CV_JET_READER_BUILT);
#else
    return beside;
#endif
}

// Low byte first whatever the machine's byte order, as Parser::U32 and ReadU32 read it: 300 goes
// out as 44, 1, 0, 0.
void PutU32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads an answer's bytes, each step checked against what is left: anything
// that does not fit is garbage.
class Parser {
public:
    // Keeps a reference, not a copy: the bytes must outlive the parser and stay unchanged while it
    // reads.
    explicit Parser(const QByteArray& bytes) : m_bytes(bytes) { }

    bool U8(quint8* v)
    {
        if (Left() < 1)
            return false;
        *v = static_cast<quint8>(m_bytes[m_pos++]);
        return true;
    }
    bool U32(quint32* v)
    {
        if (Left() < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + m_pos);
        *v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        m_pos += 4;
        return true;
    }
    // A length of four bytes, then that many bytes of UTF-8. When the length is too large the
    // position has already moved past it, so a parser that failed once cannot be read on from.
    bool Text(QString* s)
    {
        quint32 len = 0;
        if (!U32(&len) || len > Left())
            return false;
        *s = QString::fromUtf8(m_bytes.constData() + m_pos, static_cast<qsizetype>(len));
        m_pos += len;
        return true;
    }
    bool Skip(quint32 len)
    {
        if (len > Left())
            return false;
        m_pos += len;
        return true;
    }
    qsizetype Position() const { return m_pos; }
    qsizetype Left() const { return m_bytes.size() - m_pos; }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

// The reader program and the socket to it. Any failure (the reader gone, a
// silence past the bound, an answer that does not parse) kills the reader
// and every later request fails at once.
struct MdbTableSource::Connection {
    QString FileName;
    int SilenceMs = 60000;
    pid_t Pid = -1;
    int Fd = -1;
    bool Broken = false;

    ~Connection() { Stop(); }

    // Runs a second time when the destructor follows Fail; the fields set back to -1 make that
    // harmless. The test of Pid matters, since kill with -1 signals every process it has
    // permission for.
    void Stop()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
        if (Pid > 0) {
            // The reader holds nothing worth saving: read only.
            ::kill(Pid, SIGKILL);
            while (::waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) { }
        }
        Pid = -1;
    }

    // Broken stays set, so a later Send or Receive comes straight back here and raises the same
    // error instead of using the closed socket.
    [[noreturn]] void Fail()
    {
        Broken = true;
        Stop();
        throw JetError(DamagedText(FileName), JetError::Kind::Damaged);
    }

    void Start(const QString& program)
    {
        if (!QFileInfo(program).isExecutable())
            throw JetError(QStringLiteral("The database %1 cannot be read: the program that reads it (%2) is missing.")
                               .arg(FileName, program));
        int sv[2];
        // Both ends are close-on-exec, so that they do not leak into a started program. The dup2
        // actions below make copies without that flag, which the reader keeps as its standard
        // input and output.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
            throw JetError(OpenErrorText(FileName));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, sv[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, sv[1], STDOUT_FILENO);
        // libmdb's complaints (and a sanitizer's report of a crash in it) are
        // not the program's: the answer says what happened.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const QByteArray path = QFile::encodeName(program);
        const QByteArray file = QFile::encodeName(FileName);
        char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(file.constData()), nullptr};
        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
        // The parent's copy of sv[1] must go once the child has its own, or the reader's death
        // would not show as end of stream and ReadExactly would wait out the whole silence bound.
        posix_spawn_file_actions_destroy(&actions);
        ::close(sv[1]);
        // Pid and Fd are still -1 here, so the destructor would not close sv[0]; it is closed by
        // hand.
        if (rc != 0) {
            ::close(sv[0]);
            throw JetError(QStringLiteral("The database %1 cannot be read: the program that reads it (%2) cannot start.")
                               .arg(FileName, program));
        }
        Pid = pid;
        Fd = sv[0];
    }

    void Send(const QByteArray& request)
    {
        if (Broken)
            Fail();
        qsizetype done = 0;
        while (done < request.size()) {
            // send may take only a part, so the loop goes on from what is done. Without
            // MSG_NOSIGNAL, writing to a reader that is gone would raise SIGPIPE, which by default
            // ends this program.
            const ssize_t n = ::send(Fd, request.constData() + done, static_cast<size_t>(request.size() - done),
                MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail();
            done += n;
        }
    }

    void ReadExactly(char* out, size_t size)
    {
        while (size > 0) {
            // The bound is on silence, not on the whole answer: each arrival of bytes starts the
            // wait anew, so a large table may take longer than SilenceMs in all. A result of 0
            // means the time ran out.
            pollfd p {Fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, SilenceMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                Fail();
            const ssize_t n = ::recv(Fd, out, size, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail();
            out += n;
            size -= static_cast<size_t>(n);
        }
    }

    quint32 ReadU32()
    {
        unsigned char b[4];
        ReadExactly(reinterpret_cast<char*>(b), 4);
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }

    // One answer: its status and all its bytes.
    reader::Status Receive(QByteArray* bytes)
    {
        if (Broken)
            Fail();
        // An answer is a status byte, then chunks of a four-byte length and that many bytes, ended
        // by a zero length. Chunks of 100 and 20 bytes give the lengths 100, 20 and 0, and 120
        // bytes in all.
        char status = 0;
        ReadExactly(&status, 1);
        // Compared unsigned, so that a byte of 128 or more does not pass as a negative number.
        // Damaged has to stay the highest status: one numbered above it would be refused here.
        if (static_cast<quint8>(status) > reader::Damaged)
            Fail();
        bytes->clear();
        for (;;) {
            const quint32 len = ReadU32();
            if (len == 0)
                break;
            if (len > reader::kChunkBytes)
                Fail();
            const qsizetype at = bytes->size();
            bytes->resize(at + static_cast<qsizetype>(len));
            ReadExactly(bytes->data() + at, len);
        }
        // Callers never get Damaged back: it ends the connection here, after the answer is read to
        // its end.
        if (status == reader::Damaged)
            Fail();
        return static_cast<reader::Status>(status);
    }
};

// A table as the reader sent it: its columns, indexes and every cell, kept
// as the answer's bytes with the place of each cell. A cell that is a whole
// number written plainly (the text of a number column, mostly) keeps the
// number itself in place of its offset: walks and indexes read numbers far
// more often than their texts.
struct MdbTableSource::TableData {
    quint32 Id = 0;
    QString Name;
    QStringList Columns;
    // An empty cell in such a column means no value; for any other, CellBytes asks the reader.
    // These cells are not tried as numbers.
    std::vector<bool> LongBinary;
    QList<JetIndex> Indexes;
    QByteArray Bytes;
    std::vector<qsizetype> Cells; // offset of each cell's bytes, or its number; row by row
    std::vector<quint32> Lengths; // of each cell's bytes, with kNumber for a number
    qint32 Rows = 0;

    // Takes the top bit of a length, so reader::kMaxCellBytes, which Parse checks against, must
    // stay below it. Where it is set, the entry in Cells must not be used as an offset.
    static constexpr quint32 kNumber = 0x80000000u;

    // The number a cell's bytes write: digits, perhaps after a minus, 18 at
    // most (which cannot overflow). Written as QString::number writes it
    // means without a leading zero as well; otherwise "007" is 7.
    enum class Zeros { Refused, Allowed };
    static std::optional<qint64> PlainNumber(const char* p, quint32 length, Zeros zeros = Zeros::Refused)
    {
        const bool negative = length > 0 && p[0] == '-';
        const quint32 from = negative ? 1 : 0;
        // For "-42" from is 1, and the loop makes 4, then 42, negated at the end. An empty text
        // and a lone minus have no digits and are refused here.
        if (length <= from || length - from > 18)
            return std::nullopt;
        // QString::number would turn "007" into "7" and "-0" into "0", so the cell's text could
        // not be rebuilt from the number. A single "0" passes.
        if (zeros == Zeros::Refused && p[from] == '0' && (length - from > 1 || negative))
            return std::nullopt;
        qint64 n = 0;
        for (quint32 i = from; i < length; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return std::nullopt;
            n = n * 10 + (p[i] - '0');
        }
        return negative ? -n : n;
    }

    static std::optional<TableData> Parse(QByteArray bytes)
    {
        TableData t;
        // Moved in before the parser is made, since the parser refers to t.Bytes. Cells holds
        // offsets, not pointers, so t can itself be moved later.
        t.Bytes = std::move(bytes);
        Parser p(t.Bytes);
        quint32 columns = 0;
        if (!p.U32(&t.Id) || !p.Text(&t.Name) || !p.U32(&columns) || columns > 4096)
            return std::nullopt;
        for (quint32 i = 0; i < columns; ++i) {
            QString name;
            quint8 kind = 0;
            if (!p.Text(&name) || !p.U8(&kind) || kind > 1)
                return std::nullopt;
            t.Columns.append(name);
            t.LongBinary.push_back(kind == 1);
        }
        quint32 indexes = 0;
        if (!p.U32(&indexes) || indexes > 4096)
            return std::nullopt;
        for (quint32 i = 0; i < indexes; ++i) {
            JetIndex index;
            quint32 keys = 0;
            if (!p.Text(&index.Name) || !p.U32(&keys) || keys > 64)
                return std::nullopt;
            for (quint32 k = 0; k < keys; ++k) {
                QString key;
                if (!p.Text(&key))
                    return std::nullopt;
                index.Columns.append(key);
            }
            t.Indexes.append(index);
        }
        while (p.Left() > 0) {
            quint32 len = 0;
            if (!p.U32(&len) || len > reader::kMaxCellBytes)
                return std::nullopt;
            t.Cells.push_back(p.Position());
            t.Lengths.push_back(len);
            if (!p.Skip(len))
                return std::nullopt;
        }
        // Rows must be complete: with 3 columns, 6 cells are 2 rows and 7 are refused. Without
        // columns there may be no cells, so the remainder in the loop below never divides by zero.
        if (columns == 0 ? !t.Cells.empty() : t.Cells.size() % columns != 0)
            return std::nullopt;
        for (size_t cell = 0; cell < t.Cells.size(); ++cell) {
            if (t.LongBinary[cell % columns])
                continue;
            if (const std::optional<qint64> n = PlainNumber(t.Bytes.constData() + t.Cells[cell], t.Lengths[cell])) {
                t.Cells[cell] = static_cast<qsizetype>(*n);
                t.Lengths[cell] |= kNumber;
            }
        }
        const size_t rows = columns == 0 ? 0 : t.Cells.size() / columns;
        if (rows > static_cast<size_t>(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        t.Rows = static_cast<qint32>(rows);
        return t;
    }
};

namespace {

class MdbTable final : public JetTable {
public:
    // The base class is built first and reads data before it is moved into m_data. Holding shares
    // of both the data and the connection lets a cursor outlive its source.
    MdbTable(std::shared_ptr<const MdbTableSource::TableData> data,
        std::shared_ptr<MdbTableSource::Connection> connection)
            : JetTable(data->Name, data->Columns, data->Indexes, data->Rows), m_data(std::move(data)),
              m_connection(std::move(connection))
    {
    }

protected:
    // A row out of range becomes -1, for which Cell finds nothing, so the methods below give no
    // value.
    void ReadRow(qint32 row) override { m_row = row >= 0 && row < m_data->Rows ? row : -1; }

    QString CellText(int column) override
    {
        const qsizetype cell = Cell(column);
        if (cell < 0)
            return {};
        const quint32 length = m_data->Lengths[static_cast<size_t>(cell)];
        // The text made from the number equals the one sent, because Parse stores a number only
        // when it was written in exactly that form.
        if (length & MdbTableSource::TableData::kNumber)
            return QString::number(static_cast<qint64>(m_data->Cells[static_cast<size_t>(cell)]));
        if (length == 0)
            return {};
        return QString::fromUtf8(
            m_data->Bytes.constData() + m_data->Cells[static_cast<size_t>(cell)], static_cast<qsizetype>(length));
    }

    std::optional<qint64> CellInteger(int column) override
    {
        const qsizetype cell = Cell(column);
        if (cell < 0)
            return std::nullopt;
        const quint32 length = m_data->Lengths[static_cast<size_t>(cell)];
        if (length & MdbTableSource::TableData::kNumber)
            return static_cast<qint64>(m_data->Cells[static_cast<size_t>(cell)]);
        // Other plain digits ("007") are a number as well.
        return MdbTableSource::TableData::PlainNumber(m_data->Bytes.constData() + m_data->Cells[static_cast<size_t>(cell)],
            length, MdbTableSource::TableData::Zeros::Allowed);
    }

    std::optional<QByteArray> CellBytes(int column, qint64 cap) override
    {
        const qsizetype cell = Cell(column);
        if (cell < 0)
            return std::nullopt;
        if (!m_data->LongBinary[static_cast<size_t>(column)])
            return JetTable::CellBytes(column, cap);
        if (m_data->Lengths[static_cast<size_t>(cell)] == 0 || cap < 0)
            return std::nullopt;
        // A long value lives on pages of its own: the reader fetches it.
        QByteArray request;
        request.append(static_cast<char>(reader::LongValue));
        PutU32(request, m_data->Id);
        PutU32(request, static_cast<quint32>(m_row));
        PutU32(request, static_cast<quint32>(column));
        // The cap goes as two halves, the low one first: 5000000000 is sent as 705032704 and 1.
        PutU32(request, static_cast<quint32>(static_cast<quint64>(cap) & 0xffffffffu));
        PutU32(request, static_cast<quint32>(static_cast<quint64>(cap) >> 32));
        m_connection->Send(request);
        QByteArray value;
        const reader::Status status = m_connection->Receive(&value);
        if (status == reader::NoValue)
            return std::nullopt;
        // A value longer than the cap that was sent counts as a broken answer, like an unexpected
        // status, and ends the connection.
        if (status != reader::Ok || value.size() > cap)
            m_connection->Fail();
        return value;
    }

private:
    qsizetype Cell(int column) const
    {
        if (m_row < 0 || column < 0 || column >= m_data->Columns.size())
            return -1;
        // Cells lie row by row: with 5 columns, column 3 of row 2 is cell 13. The row is widened
        // first so that the product is not computed in 32 bits.
        return static_cast<qsizetype>(m_row) * m_data->Columns.size() + column;
    }

    std::shared_ptr<const MdbTableSource::TableData> m_data;
    std::shared_ptr<MdbTableSource::Connection> m_connection;
    qint32 m_row = -1;
};

} // namespace

QString MdbTableSource::DamagedText(const QString& fileName)
{
    return QStringLiteral("The database %1 is damaged and cannot be read.").arg(fileName);
}

MdbTableSource::MdbTableSource(const QString& fileName) : MdbTableSource(fileName, Reader {}) { }

MdbTableSource::MdbTableSource(const QString& fileName, const Reader& reader)
        : m_fileName(fileName), m_connection(std::make_shared<Connection>())
{
    if (!QFileInfo(fileName).isFile())
        throw JetError(OpenErrorText(fileName), JetError::Kind::NotJet);
    m_connection->FileName = fileName;
    m_connection->SilenceMs = reader.SilenceMs;
    m_connection->Start(reader.Program.isEmpty() ? DefaultReaderProgram() : reader.Program);
    QByteArray names;
    // The reader sends this answer without a request, so it must be received before anything is
    // sent. When the constructor throws, m_connection is destroyed and its destructor stops the
    // reader.
    if (m_connection->Receive(&names) != reader::Ok)
        throw JetError(OpenErrorText(fileName), JetError::Kind::NotJet);
    std::optional<QStringList> parsed = TableNamesFromAnswer(names);
    if (!parsed)
        m_connection->Fail();
    m_tableNames = std::move(*parsed);
}

std::optional<QStringList> MdbTableSource::TableNamesFromAnswer(const QByteArray& answer)
{
    Parser p(answer);
    quint32 count = 0;
    if (!p.U32(&count))
        return std::nullopt;
    QStringList names;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        if (!p.Text(&name))
            return std::nullopt;
        names.append(name);
    }
    // Bytes left after the last name mean that the count and the content disagree, so the whole
    // answer is refused.
    if (p.Left() != 0)
        return std::nullopt;
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

std::unique_ptr<JetTable> MdbTableSource::TableFromAnswer(QByteArray answer)
{
    std::optional<TableData> data = TableData::Parse(std::move(answer));
    if (!data)
        return nullptr;
    // A table without a reader: its cells are read from memory, while a request for a long value
    // fails at once because Broken is set.
    auto none = std::make_shared<Connection>();
    none->Broken = true;
    return std::make_unique<MdbTable>(std::make_shared<const TableData>(std::move(*data)), none);
}

MdbTableSource::~MdbTableSource() = default;

QStringList MdbTableSource::TableNames() const
{
    return m_tableNames;
}

std::unique_ptr<JetTable> MdbTableSource::OpenTable(const QString& name)
{
    // One entry serves the upper and lower case spellings of a name. The reader is asked only
    // until the table has loaded once; the data then stays as long as the source.
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        const QByteArray utf8 = name.toUtf8();
        if (utf8.size() > 4096)
            throw JetError(QStringLiteral("The database has no table %1.").arg(name));
        QByteArray request;
        request.append(static_cast<char>(reader::OpenTable));
        PutU32(request, static_cast<quint32>(utf8.size()));
        request.append(utf8);
        m_connection->Send(request);
        QByteArray answer;
        const reader::Status status = m_connection->Receive(&answer);
        // A table the catalog names but whose pages cannot be read (a file
        // cut short) is damage, not a missing table.
        if (status == reader::NoTable && m_tableNames.contains(name, Qt::CaseInsensitive))
            throw JetError(DamagedText(m_fileName), JetError::Kind::Damaged);
        if (status == reader::NoTable)
            throw JetError(QStringLiteral("The database has no table %1.").arg(name));
        std::optional<TableData> data;
        if (status == reader::Ok)
            data = TableData::Parse(std::move(answer));
        // Reached without data both for an unexpected status and for an answer that does not
        // parse.
        if (!data)
            m_connection->Fail();
        it = m_tables.emplace(key, std::make_shared<const TableData>(std::move(*data))).first;
    }
    // Each call makes a new cursor with a position of its own over the shared data.
    return std::make_unique<MdbTable>(it->second, m_connection);
}

} // namespace jet
