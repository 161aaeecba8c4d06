// JetReader: reads one Jet (Access) database through libmdb for
// MdbTableSource, which starts it and talks to it over its standard input and
// output (JetReaderProtocol.h). It runs apart from the program that asked, so
// a damaged file that crashes libmdb ends only this process.
//   JetReader <database file>
#include "JetReaderLimits.h"
#include "JetReaderProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <csignal>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// glib, which libmdb's header takes in inside extern "C", needs the C++
// headers above already read.
#include <mdbtools.h>

namespace {

using namespace jet::reader;

bool WriteAll(const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(void* data, size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(STDIN_FILENO, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One answer: its status, then its bytes in chunks as they are made, so the
// caller sees a long table arrive instead of a silence.
class Answer {
public:
    explicit Answer(Status status) : m_buffer(kChunkBytes) { m_ok = WriteAll(&status, 1); }
    ~Answer() { Finish(); }

    void U8(std::uint8_t v) { Bytes(&v, 1); }
    void U32(std::uint32_t v)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        Bytes(b, 4);
    }
    void Text(const char* s) { Sized(s, s ? std::strlen(s) : 0); }
    void Sized(const void* data, size_t size)
    {
        U32(static_cast<std::uint32_t>(size));
        Bytes(data, size);
    }
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const char*>(data);
        // A cell is a few bytes: most land in the chunk being filled.
        while (size > 0) {
            const size_t n = std::min(size, kChunkBytes - m_used);
            std::memcpy(m_buffer.data() + m_used, p, n);
            m_used += n;
            p += n;
            size -= n;
            if (m_used == kChunkBytes)
                Flush();
        }
    }
    bool Finish()
    {
        if (m_done)
            return m_ok;
        m_done = true;
        if (m_used > 0)
            Flush();
        const std::uint32_t end = 0;
        m_ok = m_ok && WriteAll(&end, 4);
        return m_ok;
    }

private:
    void Flush()
    {
        const size_t size = m_used;
        const unsigned char len[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
            static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
        m_ok = m_ok && WriteAll(len, 4) && WriteAll(m_buffer.data(), size);
        m_used = 0;
    }

    std::vector<char> m_buffer;
    size_t m_used = 0;
    bool m_ok = true;
    bool m_done = false;
};

// An answer without bytes.
void Refuse(Status status)
{
    Answer a(status);
}

// How a column's cells become text. Whole numbers and texts are made here
// from the value libmdb found in the row, as its own conversion would make
// them but without a formatted print and a buffer of the bind size for each
// cell (most of the reading time); every other type goes through libmdb's
// bound columns.
enum class CellKind : std::uint8_t { Bound, Byte, Int16, Int32, Text };

CellKind KindOf(const MdbColumn& col)
{
    switch (col.col_type) {
    case MDB_BYTE:
        return CellKind::Byte;
    case MDB_INT:
        return CellKind::Int16;
    case MDB_LONGINT:
        return CellKind::Int32;
    case MDB_TEXT:
        return CellKind::Text;
    default:
        return CellKind::Bound;
    }
}

// The decimal text of a whole number, as printf prints it; returns its length.
size_t FormatWhole(long value, char* out)
{
    char digits[24];
    size_t n = 0;
    // Through the unsigned type, so the lowest value has its digits too.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t length = 0;
    if (value < 0)
        out[length++] = '-';
    while (n > 0)
        out[length++] = digits[--n];
    return length;
}

struct Table {
    MdbTableDef* Def = nullptr;
    std::vector<std::pair<std::uint32_t, unsigned int>> Rows; // page, slot
    std::vector<std::vector<char>> Values;
    std::vector<int> Lengths;
    std::vector<CellKind> Kinds;
    ~Table()
    {
        if (Def)
            mdb_free_tabledef(Def);
    }
};

class Reader {
public:
    Reader(MdbHandle* mdb, std::uint64_t fileSize) : m_mdb(mdb), m_fileSize(fileSize) { }

    void SendTableNames()
    {
        std::vector<const char*> names;
        for (unsigned int i = 0; i < m_mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
                names.push_back(entry->object_name);
        }
        Answer a(Ok);
        a.U32(static_cast<std::uint32_t>(names.size()));
        for (const char* n : names)
            a.Text(n);
    }

    void SendTable(const std::string& name)
    {
        MdbCatalogEntry* found = nullptr;
        for (unsigned int i = 0; i < m_mdb->num_catalog && !found; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && ::strcasecmp(entry->object_name, name.c_str()) == 0)
                found = entry;
        }
        MdbTableDef* def = found ? mdb_read_table(found) : nullptr;
        if (!def) {
            Refuse(NoTable);
            return;
        }
        auto t = std::make_unique<Table>();
        t->Def = def;
        // Columns that run off the file's pages leave no list; the indexes
        // name columns of that list.
        if (!mdb_read_columns(def) || def->columns->len < def->num_cols) {
            Refuse(Damaged);
            return;
        }
        mdb_read_indices(def);

        const size_t bindSize = m_mdb->bind_size;
        t->Values.resize(def->num_cols);
        t->Lengths.resize(def->num_cols);
        t->Kinds.resize(def->num_cols);
        for (unsigned int i = 0; i < def->num_cols; ++i) {
            t->Values[i].assign(bindSize + 1, '\0');
            t->Kinds[i] = KindOf(*static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i)));
            // A column libmdb does not convert still has its value's place
            // in the row noted after each read.
            if (t->Kinds[i] == CellKind::Bound)
                mdb_bind_column(def, static_cast<int>(i) + 1, t->Values[i].data(), &t->Lengths[i]);
        }

        const std::uint32_t id = m_nextId++;
        Answer a(Ok);
        a.U32(id);
        a.Text(def->name);
        a.U32(def->num_cols);
        for (unsigned int i = 0; i < def->num_cols; ++i) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            a.Text(col->name);
            a.U8(col->col_type == MDB_OLE ? 1 : 0);
        }
        std::vector<const MdbIndex*> indexes;
        for (unsigned int i = 0; def->indices && i < def->indices->len; ++i) {
            const auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(def->indices, i));
            // Type 2 indexes are the hidden halves of relationships, not
            // named indexes of the table.
            if (idx->index_type != 2)
                indexes.push_back(idx);
        }
        a.U32(static_cast<std::uint32_t>(indexes.size()));
        for (const MdbIndex* idx : indexes) {
            a.Text(idx->name);
            std::vector<const char*> keys;
            for (unsigned int k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
                const int col = idx->key_col_num[k] - 1;
                if (col >= 0 && static_cast<unsigned int>(col) < def->num_cols)
                    keys.push_back(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, col))->name);
            }
            a.U32(static_cast<std::uint32_t>(keys.size()));
            for (const char* k : keys)
                a.Text(k);
        }

        // One walk: each live row's cells as it is read, and where it sits
        // for a long value asked for later. A page holds at most one row per
        // two bytes, so more rows than that are a walk gone round in
        // circles: the answer then ends unfinished, which the caller takes
        // for a damaged file, as it would a crash.
        mdb_rewind_table(def);
        const std::uint64_t rowBound = m_fileSize / 2 + 1;
        while (mdb_fetch_row(def)) {
            if (t->Rows.size() >= rowBound)
                std::_Exit(EXIT_FAILURE);
            t->Rows.emplace_back(def->cur_phys_pg, def->cur_row - 1);
            for (unsigned int c = 0; c < def->num_cols; ++c) {
                if (t->Kinds[c] != CellKind::Bound) {
                    a.Sized(t->Values[c].data(), std::min<size_t>(Convert(*t, c), kMaxCellBytes));
                    continue;
                }
                const int len = std::clamp(t->Lengths[c], 0, static_cast<int>(bindSize));
                a.Sized(t->Values[c].data(), static_cast<size_t>(std::min<int>(len, kMaxCellBytes)));
            }
        }
        if (a.Finish())
            m_tables.emplace(id, std::move(t));
    }

    void SendLongValue(std::uint32_t id, std::uint32_t row, std::uint32_t column, std::uint64_t cap)
    {
        const auto it = m_tables.find(id);
        if (it == m_tables.end() || row >= it->second->Rows.size() || column >= it->second->Def->num_cols) {
            Refuse(NoValue);
            return;
        }
        Table& t = *it->second;
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.Def->columns, column));
        if (col->col_type != MDB_OLE || !ReadRow(t, row) || t.Lengths[column] <= 0) {
            Refuse(NoValue);
            return;
        }
        size_t size = 0;
        void* value = mdb_ole_read_full(m_mdb, col, &size);
        if (!value || size > cap) {
            g_free(value);
            Refuse(NoValue);
            return;
        }
        Answer a(Ok);
        a.Bytes(value, size);
        g_free(value);
    }

private:
    // The text of an unbound column's value in the row read last, into its
    // value buffer: what libmdb's conversion and its copy into a bound
    // buffer of the bind size would leave there. Returns its length.
    size_t Convert(Table& t, unsigned int column)
    {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.Def->columns, column));
        char* out = t.Values[column].data();
        const size_t bindSize = m_mdb->bind_size;
        const int start = col->cur_value_start;
        const int len = col->cur_value_len;
        // NULL, or no bytes.
        if (len == 0)
            return 0;
        const CellKind kind = t.Kinds[column];
        const int width = kind == CellKind::Byte ? 1 : kind == CellKind::Int16 ? 2 : kind == CellKind::Int32 ? 4 : len;
        if (start < 0 || width < 0 || start > m_mdb->fmt->pg_size - width) {
            // Outside the page: whatever libmdb makes of it.
            char* text = mdb_col_to_string(m_mdb, m_mdb->pg_buf, start, col->col_type, len);
            const size_t n = text ? ::strnlen(text, bindSize - 1) : 0;
            std::memcpy(out, text ? text : "", n);
            g_free(text);
            return n;
        }
        switch (kind) {
        case CellKind::Byte:
            return FormatWhole(mdb_get_byte(m_mdb->pg_buf, start), out);
        case CellKind::Int16:
            return FormatWhole(static_cast<short>(mdb_get_int16(m_mdb->pg_buf, start)), out);
        case CellKind::Int32:
            // libmdb prints the four bytes with "%d": as a signed number.
            return FormatWhole(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(mdb_get_int32(m_mdb->pg_buf, start))), out);
        case CellKind::Text:
            if (const size_t n = AsciiText(
                    reinterpret_cast<const unsigned char*>(m_mdb->pg_buf) + start, static_cast<size_t>(len), out);
                n > 0)
                return n;
            // The bound copy stops at the first zero byte and within the
            // bind size.
            out[0] = '\0';
            mdb_unicode2ascii(
                m_mdb, reinterpret_cast<const char*>(m_mdb->pg_buf) + start, static_cast<size_t>(len), out, bindSize);
            return ::strnlen(out, bindSize - 1);
        case CellKind::Bound:
            break;
        }
        return 0;
    }

    // A Jet 4 text of ASCII characters alone, in either of its forms (UCS-2,
    // or FF FE and a byte a character), is those characters in UTF-8: they
    // are copied as they are instead of through iconv. Returns their count,
    // 0 for any other text (libmdb converts it).
    size_t AsciiText(const unsigned char* p, size_t len, char* out) const
    {
        if (m_mdb->f->jet_version == MDB_VER_JET3 || len == 0 || len >= m_mdb->bind_size)
            return 0;
        if (len >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
            for (size_t i = 2; i < len; ++i) {
                if (p[i] == 0 || p[i] >= 0x80)
                    return 0;
                out[i - 2] = static_cast<char>(p[i]);
            }
            return len - 2;
        }
        if (len % 2 != 0)
            return 0;
        for (size_t i = 0; i < len; i += 2) {
            if (p[i] == 0 || p[i] >= 0x80 || p[i + 1] != 0)
                return 0;
            out[i / 2] = static_cast<char>(p[i]);
        }
        return len / 2;
    }

    bool ReadRow(Table& t, size_t row)
    {
        const auto [page, slot] = t.Rows[row];
        if (mdb_read_pg(m_mdb, page) <= 0)
            return false;
        t.Def->cur_phys_pg = page;
        return mdb_read_row(t.Def, slot) != 0;
    }

    MdbHandle* m_mdb;
    std::uint64_t m_fileSize;
    std::uint32_t m_nextId = 1;
    std::map<std::uint32_t, std::unique_ptr<Table>> m_tables;
};

// The private writable memory mapped now, from /proc (a sanitized build's
// shadow memory is most of it); 0 when it cannot be read.
std::uint64_t DataBytesNow()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmData: %llu kB", &kilobytes) == 1)
            break;
    }
    std::fclose(f);
    return std::uint64_t(kilobytes) * 1024;
}

// libmdb trusts the pages it reads and can fault on a damaged file (a usage
// map it never found, a page number past the end). Such a fault ends this
// process as the damage it is, with its own exit code and no crash: the
// caller already takes an answer that stops short for a damaged file. The
// sanitizer builds keep their own handlers, whose reports find our faults.
constexpr int kFaultExit = 70;

#if defined(__SANITIZE_ADDRESS__)
#define CV_KEEP_SANITIZER_HANDLERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CV_KEEP_SANITIZER_HANDLERS 1
#endif
#endif

extern "C" void EndOnFault(int)
{
    static const char said[] = "JetReader: the database is damaged (libmdb met an impossible page)\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
    ::_exit(kFaultExit);
}

void EndFaultsAsDamage()
{
#ifndef CV_KEEP_SANITIZER_HANDLERS
    // A stack of its own, so that a walk that recursed off its stack ends so too.
    static std::vector<char> stack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t ss {};
    ss.ss_sp = stack.data();
    ss.ss_size = stack.size();
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = EndOnFault;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        ::sigaction(sig, &sa, nullptr);
#endif
}

// The bounds of JetReaderLimits.h on this process: an allocation past the
// memory bound fails (and libmdb's allocator ends the process), processor
// time past its bound ends it too, and neither leaves a core dump of a
// damaged file behind.
void LimitOwnUse(std::uint64_t fileSize)
{
    const rlim_t memory = DataBytesNow() + MemoryLimitBytes(fileSize);
    const rlimit data {memory, memory};
    const rlimit cpu {ProcessorLimitSeconds(fileSize), ProcessorLimitSeconds(fileSize) + 5};
    const rlimit core {0, 0};
    ::setrlimit(RLIMIT_DATA, &data);
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_CORE, &core);
}

bool ReadU32(std::uint32_t* v)
{
    unsigned char b[4];
    if (!ReadAll(b, 4))
        return false;
    *v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Corvanta's programs start it with the database to read and talk to it
    // over its standard input and output; started alone it says so.
    if (argc == 1) {
        std::fputs("JetReader reads a Jet (Access) database for Corvanta's programs, which start it\n"
                   "when they open one: JetReader DATABASE\n",
                   stdout);
        return 0;
    }
    if (argc != 2)
        return 2;
    struct stat st {};
    MdbHandle* mdb = nullptr;
    // Read only: libmdb opens the file for reading and never writes to it.
    if (::stat(argv[1], &st) == 0 && S_ISREG(st.st_mode)) {
        LimitOwnUse(static_cast<std::uint64_t>(st.st_size));
        EndFaultsAsDamage();
        mdb = mdb_open(argv[1], MDB_NOFLAGS);
    }
    if (mdb) {
        mdb_set_boolean_fmt_numbers(mdb);
        if (!mdb_read_catalog(mdb, MDB_TABLE)) {
            mdb_close(mdb);
            mdb = nullptr;
        }
    }
    if (!mdb) {
        Refuse(NotJet);
        return 0;
    }
    Reader reader(mdb, static_cast<std::uint64_t>(st.st_size));
    reader.SendTableNames();
    // Requests until the caller closes its end.
    for (;;) {
        std::uint8_t op = 0;
        if (!ReadAll(&op, 1))
            break;
        if (op == OpenTable) {
            std::uint32_t len = 0;
            if (!ReadU32(&len) || len > 4096)
                break;
            std::string name(len, '\0');
            if (!ReadAll(name.data(), len))
                break;
            reader.SendTable(name);
        } else if (op == LongValue) {
            std::uint32_t id = 0, row = 0, column = 0, capLow = 0, capHigh = 0;
            if (!ReadU32(&id) || !ReadU32(&row) || !ReadU32(&column) || !ReadU32(&capLow) || !ReadU32(&capHigh))
                break;
            reader.SendLongValue(id, row, column, (std::uint64_t(capHigh) << 32) | capLow);
        } else {
            break;
        }
    }
    mdb_close(mdb);
    return 0;
}
