#pragma once

#include <QString>

#include <memory>

class WABSCollection;
class WBRNCollection;

// Picks the reader for a family file by its extension and creates it.
namespace sx {

// ".ged", ".sub", ".xxx" 1 (GEDCOM); ".paf" 2; ".fdb" 3 (Brinmoor);
// ".ftw", ".fbk" 4 (Raredo Tree Maker); ".tmg" 5; else 0. The extension
// includes its dot and is compared in lower case.
quint8 FileKindFromExtension(const QString& extension);
// 2 for a file that starts with a UTF-16 byte-order mark, else 1 (also when
// it cannot be read).
int IsUnicodeGedcom(const QString& path);
// 300, 400 or 500 from the PAF signature fields at offsets 4 and 8; 1 for
// anything else or a file that cannot be read.
int PafVersion(const QString& path);
// The TMG versions the reader understands: "4.0", "4.0a", "4.0c", "4.0d".
bool IsSupportedTmgVersion(const QString& version);

// The refusals, as the user sees them.
QString UnknownFileFormatMessage();
QString UnknownPafFormatMessage();
QString UnsupportedTmgVersionMessage();
// Three lines joined by carriage returns.
QString BrinmoorTooOldMessage();

// A Raredo Tree Maker file that is not one (another program's file) is
// refused with this; a damaged one is read, with the damage named.
QString NotRaredoTreeMakerMessage(const QString& path);
QString DamagedRaredoTreeMakerMessage(const QString& damagedText);

// A new, not yet loaded reader, or none with the message to show. A reader
// may come with a message too: the file is damaged and what can be read of
// it is shown. Errors opening or mapping the file (sx::ViewerError) reach
// the caller.
std::unique_ptr<WABSCollection> OpenGenealogyFile(const QString& path, QString& message, quint8 kind = 0);
// The Brinmoor reader when its file is recent enough; else none (the reader
// is freed) with the message asking for an update.
std::unique_ptr<WABSCollection> CheckBrinmoorVersion(std::unique_ptr<WBRNCollection> reader, QString& message);

} // namespace sx
