/*
 * Looks up the fixed text for a numeric status code in a constant table that is compiled in and
 * searched by halving. The function keeps no state and changes nothing, so calls may come in any
 * order. A code is matched exactly: a number between two rows gets an empty text and not that of
 * its neighbour. The search relies on the rows standing in ascending order, so a new row has to go
 * in at its sorted place and not simply at the end.
 */
#include "String_Table.h"

#include <algorithm>
#include <iterator>

namespace String_Table {

namespace {

// One code and its text. The text points at a string literal, which lives as long as the program,
// so nothing here is owned or freed, and the table can be a compile-time constant. Codes must fit
// a signed 16-bit number, at most 32767. Different codes may carry the same text, as 7210 and 7260
// do, so a text can't be turned back into its code.
struct Row {
    qint16 code;
    const char* text;
};

// Sorted by code; the writer's own words, misspellings and blanks included.
constexpr Row kRows[] = {
    {6010, "Obtaining file data ..."},
    {6020, "Start writing volume header files ..."},
    {6030, "Start reading files ..."},
    {6035, "Writing image file is in process ..."},
    {6900, "Building image file is completed !"},
    {6901, "Disc image has been built"},
    {6993, "ISO volume size does not match"},
    {6995, "UDF volume size does not match"},
    {6998, "Total volume size does not match"},
    {7020, "Testing Unit Readiness ...."},
    {7025, "Test Unit Ready fails"},
    {7035, "Getting Performance Coomand fails "},
    {7040, "Ready to Burn...Click the button any time"},
    {7043, "Unit is not ready. Please wait."},
    {7045, "Unit Ready Command fails"},
    {7050, "Testing device ..."},
    {7052, "Checking disc type ..."},
    {7055, "Test Disc Empty Command fails"},
    {7060, "Disc is empty"},
    {7070, "Disc is not empty"},
    {7075, "The loaded disc is not empty"},
    {7080, "Disc is not erasable"},
    {7090, "Disc is erasable"},
    {7100, "Mode sensing"},
    {7105, "Mode Sense Command fails"},
    {7110, "Mode Select ..."},
    {7115, "Mode Select Command fails"},
    {7120, "Test Write Mode is selected"},
    {7130, "Actual Write Mode is selected"},
    {7140, "Sending Time Stamp ..."},
    {7145, "Send Time Stamp Command fails"},
    {7147, "Send DVD Struct Command fails"},
    {7150, "Viewing Zone ..."},
    {7155, "View Zone Command fails"},
    {7160, "Zone size is wrong"},
    {7176, "Zone size is right"},
    {7180, "Checking Disc Status ..."},
    {7185, "Read Disc Info Command fails"},
    {7190, "Formatting Disc ... It can take up to 2 minutes."},
    {7195, "Format Unit Command fails"},
    {7200, "Stop Formatting ..."},
    {7205, "Stop Format Command fails"},
    {7210, "Blanking Disc ... Please wait"},
    {7215, "Blank Command fails"},
    {7220, "Reading DVD Structure ..."},
    {7225, "Read DVD Structure Command fails"},
    {7230, "Getting Drive Configuration ..."},
    {7235, "Get Configuration Command fails"},
    {7240, "Getting Drive Disc ID ..."},
    {7245, "Read Disc ID Command fails"},
    {7250, "Reading Format Capacities ..."},
    {7255, "Reading Format Capacities Command fails"},
    {7260, "Blanking Disc ... Please wait"},
    {7270, "Erasing disc ... Please wait"},
    {7275, "Erase Command fails"},
    {7280, "Formatting is complete"},
    {7300, "Writing data to CD disc ..."},
    {7310, "Closing CD Session ..."},
    {7315, "Refresh Cache Command fails"},
    {7320, "Writing Lead-Out ..."},
    {7325, "ClosingSession Command fails ... "},
    {7330, "Writing data to DVD-R/RW disc  ..."},
    {7340, "Closing DVD Session ..."},
    {7341, "Writing Lead-Out ... It may take up to 15 minutes. Please wait ..."},
    {7350, "Formatting ..."},
    {7360, "Reserve track ..."},
    {7365, "Reserve track command fails"},
    {7370, "Background formatting"},
    {7380, "Writing data to DVD+RW disc ..."},
    {7390, "Closing DVD+RW Session ..."},
    {7400, "Closing DVD Session ..."},
    {7410, "Writing data to DVD+R disc ..."},
    {7412, "Writing data to Layer 0, DVD+R disc  ..."},
    {7413, "Writing data to Layer 1, DVD+R disc  ..."},
    {7415, "Can't open the image file"},
    {7420, "Closing DVD+R Session ..."},
    {7430, "Reading Track Information ..."},
    {7435, "Read Track Information Command fails"},
    {7450, "Setting Streaming Data ..."},
    {7455, "Set Stream Command fails"},
    {7460, "Reading TOC ..."},
    {7465, "Reading TOC Command fails"},
    {7504, "Ejecting disc ..."},
    {7505, "Eject Command fails"},
    {7506, "Loading disc ..."},
    {7507, "Load Tray Command fails"},
    {7515, "This is not a DVD+RW drive"},
    {7525, "This is not a DVD+R drive"},
    {7550, "Please remove disc from the drive"},
    {7600, "It is not a recordable disc"},
    {7650, "Wrong disc type"},
    {7660, "Please insert blank DVD"},
    {7661, "Medium not present - tray closed"},
    {7662, "Medium not present. Tray open."},
    {7670, "Logical unit not ready, cause not reportable."},
    {7671, "Logical unit in process of becoing ready."},
    {7674, "Logical unit not ready, format in progress."},
    {7677, "Logical unit not ready,operation in progress."},
    {7678, "Logical unit not ready, long write in progress."},
    {7700, "Addresses in VMG IFO does not match the actual file sizes. Abort."},
    {7701, "Addresses in VTS IFO does not match the actual file sizes.Abort."},
    {7702, "Memory exception"},
    {7703, "can't save original IFO files"},
    {7708, "Bus key is enabled"},
    {7709, "VOB file is encrypted"},
    {7710, "Can't locate VTS_01_1.VOB file"},
    {7800, "Reading is completed"},
    {7810, "Reading data from disc ..."},
    {7815, "Reading data from disc fails"},
    {7840, "Finding layer break address in the DVD volume ..."},
    {7845, "Can't locate layer break address in the DVD volume"},
    {7850, "The DVD volume size is larger than max disc acpacity. Abort."},
    {7852, "The DVD volume size can be held within single layer capacity."},
    {7900, "Finalizing. Please wait ..."},
    {9000, "Completed !"},
    {9010, "Aborting ..."},
    {9705, "This is not Win2K or WinXP"},
};

} // namespace

// Finds the first row whose code is not below the wanted one, then checks that it is the wanted
// one. For 7176 the search stops at the row 7176 and its text is returned. For 7165, which has no
// row, it stops at 7176 as well, the codes differ and the result is empty. Callers can therefore
// pass a code without knowing whether it has a text, and test the result with isEmpty().
QString StatusText(qint16 code)
{
    // The comparison reads only the code, so no Row has to be built for the wanted value. A row
    // out of order could make the search miss codes that are in the table, without any error.
    const auto it = std::lower_bound(
        std::begin(kRows), std::end(kRows), code, [](const Row& row, qint16 wanted) { return row.code < wanted; });
    // The end must be tested first, because a code above the last row, such as 9999, leaves no row
    // to read. A code below the first row, such as 0, stops at 6010 and is turned away by the
    // second test.
    if (it == std::end(kRows) || it->code != code)
        return {};
    // Latin-1 makes one character of each byte. The texts are plain ASCII and come through
    // unchanged; a UTF-8 accented letter added to the table would show as two wrong characters.
    return QString::fromLatin1(it->text);
}

} // namespace String_Table
