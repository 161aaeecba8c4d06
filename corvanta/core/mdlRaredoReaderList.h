#pragma once

// The per-user list of reader programs that discs can carry, "readers.knvl"
// in the Readers folder.
namespace mdlRaredo {

// Folds the reader descriptions dropped into the Readers folder as separate
// "*.readerinfo.knvl" files into readers.knvl: each file's text is appended,
// followed by a line break, and the file deleted. Stops silently at the first
// error; a file that cannot be deleted is appended again at the next start.
void MergeReaderInfoFiles();

} // namespace mdlRaredo
