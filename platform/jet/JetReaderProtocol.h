#pragma once

// What MdbTableSource and its reader program (JetReader) say to each other
// over the socket that is the reader's standard input and output. libmdb
// trusts the pages of the file it reads, so a damaged database can crash it;
// it runs in the reader program, and whatever happens there reaches the
// caller as an answer it can check.
//
// Integers are little-endian. A text is a 32-bit length and its UTF-8 bytes.
//
// Requests (caller to reader): one byte, then its arguments.
//   'T' text table name      -> the table: 32-bit id, text name, 32-bit column
//                               count, per column its text name and one byte
//                               (1 for a long binary value, else 0), 32-bit
//                               index count, per index its text name, 32-bit
//                               key count and the key column names; then every
//                               cell of every row in stored order, row by row,
//                               each a 32-bit length and its bytes.
//   'O' 32-bit table id, row, column, 64-bit cap
//                            -> the whole long binary value of that cell.
// Answers (reader to caller): one status byte, then the answer's bytes in
// chunks, each a 32-bit length and that many bytes, ended by a length of 0.
// Right after it starts, the reader answers with the user table names (a
// 32-bit count and the texts) or with NotJet. An answer that stops before its
// ending length (the reader gone) means a damaged file too: the reader ends
// so when a table's walk goes round in circles, since a table is sent as it
// is read.

#include <cstdint>

namespace jet::reader {

enum Status : std::uint8_t {
    Ok = 0,
    NotJet = 1,  // missing, unreadable or not a Jet database
    NoTable = 2, // no table of that name
    NoValue = 3, // NULL, empty, or longer than the cap
    Damaged = 4, // the reader met a contradiction in the file's pages
};

enum Request : std::uint8_t {
    OpenTable = 'T',
    LongValue = 'O',
};

// The longest cell text the reader sends (libmdb's bound value size); a
// longer length in an answer means the answer is garbage.
constexpr std::uint32_t kMaxCellBytes = 16384;
// Chunks are at most this long.
constexpr std::uint32_t kChunkBytes = 1 << 16;

} // namespace jet::reader
