#pragma once

#include "PafTestWriter.h"

#include <memory>

class WPAFCollection;

// The databases the PAF readers' tests share, built by the test writer.
namespace paftest {

// A day date in the version's own form (PAF 3/4: 6 bytes, PAF 5: 12).
QByteArray Day(int version, int year, int month, int day, bool about = false);
// A year without month and day.
QByteArray Year(int version, int year);
// "SUBMITTED" in the version's own form.
QByteArray Submitted(int version);

// Five people (RIN 3 deleted), a family with two children and a deleted
// one, notes (one spread over three note-text records), a source with its
// repository, a chain of three citations, an event type.
Writer SampleFamily(int version);

// The sample family of each generation, and the same with a 120-citation
// chain and looping citation, child, note and free chains: the fuzz seeds.
QList<std::pair<QString, Writer>> Seeds();

// Builds the writer when that has not been done and writes it to a new
// temporary file.
QString WriteTemp(Writer& writer, const QString& name = QStringLiteral("family.paf"));

// The version's reader over path, not yet loaded.
std::unique_ptr<WPAFCollection> Reader(int version, const QString& path);
// Written, opened and loaded.
std::unique_ptr<WPAFCollection> OpenLoaded(Writer& writer);

} // namespace paftest
