// Writes the seeds of the fuzz targets whose inputs the project's own
// writers can make: Brinmoor family files of several shapes (the Jet writer
// with the reader's eleven tables), so that the fuzzer starts inside the
// reader's table walks instead of at a generic database's header; the
// Jet files Pull Brinmoor and Pull Chronwell open; and template files of
// several shapes, packed by the template writer's pack code; and the
// player's quick-load packs as publishing writes them (with their item rows)
// for the viewer seeds; the Jet reader program's answers for those files;
// pictures and sounds as our own writers make them; the hand-off files, the
// reader lists and a disc's project as the programs write them; Brinmoor's
// settings file with its three folder lines.
//   make_fuzz_seeds <corpus folder>
#include "AudioFile.h"
#include "HandOffFiles.h"
#include "ImageControl.h"
#include "Jet4Writer.h"
#include "JetReaderProtocol.h"
#include "ReaderRecords.h"
#include "mdlFileFormat.h"
#include "mdlRaredoDiscStaging.h"
#include "mdlRaredoProject.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include <zlib.h>

#include <cstdio>

using jet::testing::Jet4Columns;
using jet::testing::Jet4Table;

namespace {

// One family file to make: its name, the version its header table states, and how many people it
// holds. Marriages and children follow from the number of people.
struct Shape {
    const char* file;
    const char* version;
    int people;
    // Whether the event table has a Description column, which Types then makes an M column.
    bool descriptions;
};

// A column's type letter from its name, as the family files hold them.
QString Types(const QStringList& columns, bool descriptions)
{
    // One letter per column, in column order, since Jet4Columns gets the names and the letters
    // side by side. With descriptions, "IDER IDIR IDType Order IDET EventD IDLREvent Desc
    // Description" gives LLLLLTLTM. A name that no rule knows becomes T.
    QString t;
    for (const QString& c : columns) {
        if (c.startsWith(QLatin1String("ID")) || c == QLatin1String("Order") || c == QLatin1String("Type")
            || c == QLatin1String("Living") || c == QLatin1String("BaptismKind"))
            t += QLatin1Char('L');
        else if (c == QLatin1String("Notes") || c == QLatin1String("SrcText") || c == QLatin1String("SrcNote")
            || (descriptions && c == QLatin1String("Description")))
            t += QLatin1Char('M');
        else
            t += QLatin1Char('T');
    }
    return t;
}

// Builds the tables empty from the list of definitions, then fills them by name. The values of a
// row go by position, so a column added or moved in a definition needs the same change in the rows
// below.
QList<Jet4Table> Family(const Shape& s)
{
    // The column names stand in one string, parted by single blanks.
    struct Def {
        const char* name;
        const char* columns;
    };
    const Def defs[] = {
        {"TBLHR", "Item Setting"},
        {"TBLIR", "IDIR SurName GivenName prefix title Gender UserRef Notes BirthD DeathD ChrisD BuriedD IDLRBirth "
                  "IDLRDeath IDLRChris IDLRBuried IDTRBaptism Living IDMRParents IDMRPref"},
        {"TBLMR", "IDMR IDIRHusb IDIRWife MarD IDLRMar Notes SealD IDTRSeal"},
        {"TBLCR", "IDCR IDMR IDIR ParSealD IDTRParSeal"},
        {"TBLER", s.descriptions ? "IDER IDIR IDType Order IDET EventD IDLREvent Desc Description"
                                 : "IDER IDIR IDType Order IDET EventD IDLREvent Desc"},
        {"TBLET", "IDET EventType"},
        {"TBLLR", "IDLR Location"},
        {"TBLTR", "IDTR Temple"},
        {"TBLSR", "IDSR SrcName SrcTitle SrcAuthor SrcPubl SrcCallNum SrcText SrcNote IDAR"},
        {"TBLSX", "IDSX IDSR IDIME Type SrcDetail"},
        {"TBLAR", "IDAR Name"},
    };
    QList<Jet4Table> tables;
    for (const Def& d : defs) {
        const QStringList columns = QString::fromLatin1(d.columns).split(QLatin1Char(' '));
        Jet4Table t;
        t.Name = QString::fromLatin1(d.name);
        t.Columns = Jet4Columns(columns, Types(columns, s.descriptions));
        // Only text columns take a length. The texts put in them below are all shorter than 60
        // characters.
        for (jet::testing::Jet4Column& c : t.Columns) {
            if (c.Type == jet::testing::Jet4Type::Text)
                c.TextLength = 60;
        }
        // One index per table, over its first column and named after it. The rows below keep the
        // values of that column distinct within each table.
        t.Indexes = {{t.Name == QLatin1String("TBLHR") ? QStringLiteral("Item") : columns.first(), {columns.first()},
            true}};
        tables.append(t);
    }
    // Finds a table's rows by its exact name. The reference points into the list of tables, so no
    // table may be added once filling has begun. A name not in the definitions is a slip in this
    // program and stops it.
    auto rows = [&](const char* name) -> QList<QVariantList>& {
        for (Jet4Table& t : tables) {
            if (t.Name == QLatin1String(name))
                return t.Rows;
        }
        std::abort();
    };
    rows("TBLHR") = {{QStringLiteral("Version"), QString::fromLatin1(s.version)},
        {QStringLiteral("filedesc"), QStringLiteral("The Lind family")},
        {QStringLiteral("Compiler1"), QStringLiteral("Greta Sund")}};
    // Dates in several forms: a full one, an approximate one, a range with a double year, a bare
    // year, none, and plain digits. The indexes below are taken modulo 6, so they must change
    // along with the number of entries.
    static const char* const kDates[] = {"12 JAN 1850", "ABT 1790", "BET 1712/13 AND 1714", "1850", "", "200001011"};
    // Birth and death take neighbouring dates: person 1 gets "ABT 1790" and the "BET" range,
    // person 5 the plain digits and then, wrapping round, "12 JAN 1850". Odd people are F and even
    // ones M, which fits the wives and husbands paired below. The place and temple numbers 1 and 2
    // are rows of the tables filled further down.
    for (int p = 1; p <= s.people; ++p) {
        rows("TBLIR").append({p, QStringLiteral("Lind"), QStringLiteral("Anna %1").arg(p), QString(), QString(),
            p % 2 ? QStringLiteral("F") : QStringLiteral("M"), QString(), QStringLiteral("Notes of %1").arg(p),
            QString::fromLatin1(kDates[p % 6]), QString::fromLatin1(kDates[(p + 1) % 6]), QString(), QString(),
            1, 2, 0, 0, 1, p % 3 == 0 ? 1 : 0, (p + 1) / 2, 0});
        // The last value is there only when the table has the Description column, so row and
        // columns stay equally long. 1 + p % 2 switches between 2 and 1, the two event types
        // filled in below.
        rows("TBLER").append(s.descriptions
                ? QVariantList {p, p, 0, 1, 1 + p % 2, QString::fromLatin1(kDates[p % 6]), 1, QStringLiteral("Desc"),
                      QStringLiteral("A longer description")}
                : QVariantList {p, p, 0, 1, 1 + p % 2, QString::fromLatin1(kDates[p % 6]), 1, QStringLiteral("Desc")});
        // Person 1 cites source 2, person 2 source 1, and so on in turn.
        rows("TBLSX").append({p, 1 + p % 2, p, 0, QStringLiteral("page %1").arg(p)});
    }
    // Marriage m joins husband 2m and wife 2m - 1, and its child is person 2m + 1. With 7 people
    // the couples are 2 and 1, 4 and 3, 6 and 5, with children 3, 5 and 7, so a child is the wife
    // of the next marriage and the generations form a chain. One person alone leaves both tables
    // empty.
    for (int m = 1; m * 2 <= s.people; ++m) {
        rows("TBLMR").append({m, 2 * m, 2 * m - 1, QStringLiteral("5 MAY 1870"), 1, QString(), QString(), 0});
        // Without this test an even number of people would give the last marriage a child who has
        // no row.
        if (2 * m + 1 <= s.people)
            rows("TBLCR").append({m, m, 2 * m + 1, QString(), 0});
    }
    rows("TBLET") = {{1, QStringLiteral("Occupation")}, {2, QStringLiteral("Residence")}};
    rows("TBLLR") = {{1, QStringLiteral("Uppsala")}, {2, QStringLiteral("Boston, Mass.")}};
    rows("TBLTR") = {{1, QStringLiteral("SLAKE")}};
    // The first source names repository row 1, the second 0, for which there is no row, so both a
    // link that leads somewhere and one that does not are covered.
    rows("TBLSR") = {{1, QStringLiteral("Parish"), QStringLiteral("Church book"), QStringLiteral("Vicar"), QString(),
                         QString(), QStringLiteral("Text"), QString(), 1},
        {2, QStringLiteral("Census"), QStringLiteral("1900 census"), QString(), QString(), QString(), QString(),
            QString(), 0}};
    rows("TBLAR") = {{1, QStringLiteral("Greta Sund")}};
    return tables;
}

// Pull Brinmoor's tables: two people, their pictures and a sound, one
// reference to a file that is nowhere, the picture folders.
QList<Jet4Table> ImportFamily()
{
    QStringList ir {"IDIR", "Surname", "GivenName", "IDAR"};
    QString irTypes = "LTTL";
    // Name and letter are added together to keep both lists in step. That makes 13 columns, the
    // number of values in each row below; Anna has only Tag1 set and Olof only Tag2.
    for (int t = 1; t <= 9; ++t) {
        ir.append(QStringLiteral("Tag%1").arg(t));
        irTypes += 'Y';
    }
    Jet4Table people {"tblIR", Jet4Columns(ir, irTypes),
        {{"IDIR", {"IDIR"}, true}, {"LastFirst", {"Surname", "GivenName", "IDIR"}, false}},
        {{1, QString("Lind"), QString("Anna"), 0, true, false, false, false, false, false, false, false, false},
            {2, QString("Berg"), QString("Olof"), 1, false, true, false, false, false, false, false, false, false}}};
    // A picture's file name and folder number go in PicName and IDBPPic, those of the sound and
    // the film in PicSoundName and IDBPSound; the unused name is null and its folder 0. Folder 9
    // of wedding.jpg is the one that leads nowhere, as tblBP holds only 1 and 2.
    Jet4Table media {"tblBR",
        Jet4Columns({"idbr", "IDIR", "IDTYPE", "SortOrder", "PicType", "PicName", "IDBPPic", "PicSoundName",
                        "IDBPSound", "PicCaption", "PicDesc", "PicDate"},
            "LLILBTLTLTMT"),
        {{"IDIROrder", {"IDTYPE", "IDIR", "SortOrder"}, false}},
        {{2, 1, 0, 0, 0, QString("anna.jpg"), 1, QVariant(), 0, QString("Anna"), QString("At ten"), QString("1900")},
            {3, 1, 0, 1, 1, QVariant(), 0, QString("anna.wav"), 2, QString("Voice"), QVariant(), QVariant()},
            {4, 1, 20, 0, 0, QString("wedding.jpg"), 9, QVariant(), 0, QString("Wedding"), QVariant(), QVariant()},
            {5, 1, 71, 0, 2, QVariant(), 0, QString("town.avi"), 1, QString("Town"), QVariant(), QVariant()}}};
    // The folders come in two styles, one with slashes and no closing one, one with a drive letter
    // and a closing backslash, so joining a file name to them is tried both ways. tblCR has an
    // index but no rows, and tblSR a row but no index.
    return {people, media,
        {"tblBP", Jet4Columns({"IDBP", "PicPath"}, "LT"), {{"IDBP", {"IDBP"}, true}},
            {{1, QString("/home/anna/Pictures")}, {2, QString("C:\\Brinmoor\\Sounds\\")}}},
        {"tblMR", Jet4Columns({"IDMR", "IDIRHusb", "IDIRWife"}, "LLL"),
            {{"IDIRHusbOrder", {"IDIRHusb", "IDMR"}, false}, {"IDIRWifeOrder", {"IDIRWife", "IDMR"}, false}},
            {{1, 2, 1}}},
        {"tblER", Jet4Columns({"IDER", "IDIR", "IDType", "SD"}, "LLIL"),
            {{"IDIREventSD", {"IDType", "IDIR", "SD"}, false}}, {{1, 1, 0, 18500112}}},
        {"tblSX", Jet4Columns({"IDSX", "IDIME", "Type", "IDSR"}, "LLIL"),
            {{"IDIMETypeOrder", {"IDIME", "Type", "IDSX"}, false}}, {{1, 1, 10, 1}}},
        {"tblNX", Jet4Columns({"IDNX", "IDIR"}, "LL"), {{"IDIROrder", {"IDIR", "IDNX"}, false}}, {{1, 1}}},
        {"tblCR", Jet4Columns({"IDCR", "IDIR"}, "LL"), {{"IDIR", {"IDIR"}, false}}, {}},
        {"tblSR", Jet4Columns({"IDSR", "Title"}, "LT"), {}, {{1, QString("Church book")}}}};
}

// Packs bytes as a bare zlib stream at the highest level. qCompress would not do in its place, as
// it puts a four-byte length in front.
QByteArray Pack(const QByteArray& bytes)
{
    // Goes in as the room there is, the worst case for this input, and comes back as the length
    // really written; the buffer is cut to that afterwards.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
        static_cast<uLong>(bytes.size()), 9);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// A Chronwell file: topics whose data is packed text with picture elements.
QList<Jet4Table> ChronwellTopics()
{
    // Only the opening and closing marks of a JPEG with words between them, not a picture that can
    // be decoded. It is packed by itself, written as capital hex digits, and packed again with the
    // text around it, so a reader has to unpack twice to reach it.
    const QByteArray jpeg = Pack("\xff\xd8 a picture \xff\xd9").toHex().toUpper();
    Jet4Table topics;
    topics.Name = "Topics";
    topics.Columns = Jet4Columns({"ID", "Title", "Data"}, "LTO");
    // Three cases: text with a picture, text alone, and a topic whose data is null.
    topics.Rows = {{1, QString("The Porch"), Pack("<p>1931</p><image name=\"x\" type=\"jpeg\" data=\"" + jpeg + "\" />")},
        {2, QString("Notes"), Pack("<p>just words</p>")}, {3, QString("Empty"), QVariant()}};
    return {topics};
}

// Draws a plain ground with a lighter block in the middle and returns it as JPEG bytes. For 48 by
// 32 the block is 24 by 16, starting at 12, 8.
QByteArray Jpeg(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 70, 120));
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is saved.
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, QColor(230, 200, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// Replaces any file already there, so the program can run again over the same corpus. A short
// write counts as failure. The folder must exist, as it is not made here.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Template files as saving a page as a template packs them: the page's
// thumbnail first, then the page record and its pictures.
bool Templates(const QString& folder)
{
    // Holds the loose files only while they are packed; it is removed on return, and the packs in
    // the seed folder stay.
    QTemporaryDir work;
    // One value at the top level and a nested Text block with two more, so the record's parser
    // also has a block to enter and leave.
    const QString page = QStringLiteral("title &{Our Family}&\r\n!~{Text\r\n\tcaption &{Our Family}&\r\n"
                                        "\tfont name &{Arial}&\r\nText}~!\r\n");
    const QString thumb = work.path() + QStringLiteral("/FrontPageThumb.jpg");
    const QString record = work.path() + QStringLiteral("/Image.knvl");
    const QString picture = work.path() + QStringLiteral("/picture1.jpg");
    const QString empty = work.path() + QStringLiteral("/empty.txt");
    if (!WriteFile(thumb, Jpeg(48, 32, 40)) || !WriteFile(record, page.toUtf8())
        || !WriteFile(picture, Jpeg(16, 12, 20)) || !WriteFile(empty, QByteArray()))
        return false;
    // The thumbnail leads in each pack. The shapes differ in what follows it: a record and a
    // picture, nothing, or a record and a file of no bytes.
    const std::pair<const char*, QStringList> shapes[] = {
        {"page-thumb-record-picture.fim", {thumb, record, picture}},
        {"thumb-only.fim", {thumb}},
        {"thumb-record-empty-file.fim", {thumb, record, empty}},
    };
    for (const auto& [name, files] : shapes) {
        // PackFiles takes its list as one string, with the paths joined by "~!~".
        if (!mdlFileFormat::PackFiles(files.join(QStringLiteral("~!~")), folder + QLatin1Char('/') + name, false))
            return false;
    }
    return true;
}

// For each viewer seed (folder list, item list and pack, split by "~#~"), a
// seed of the same lists with the pack publishing writes for them, which
// ends with the item rows the viewer reads instead of parsing the lists.
bool ViewerPacks(const QString& folder)
{
    // These seeds must already be in the folder; this program does not make them, and one that is
    // missing fails the run.
    for (const char* name : {"sample", "latin1", "hostile-names", "open-item-object"}) {
        QFile in(folder + QLatin1Char('/') + QString::fromLatin1(name));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = in.readAll();
        const qsizetype first = bytes.indexOf("~#~");
        if (first < 0)
            return false;
        // The search goes on past the first mark, which is 3 bytes long. In "F~#~II~#~P" the marks
        // are at 1 and 6, so the items are the 6 - 1 - 3 = 2 bytes from 4, "II". Without a second
        // mark the items run to the end.
        qsizetype second = bytes.indexOf("~#~", first + 3);
        if (second < 0)
            second = bytes.size();
        const QByteArray folders = bytes.left(first);
        const QByteArray items = bytes.mid(first + 3, second - first - 3);
        QTemporaryDir project;
        const QString files = project.path() + QStringLiteral("/Files/");
        // The item list can be opened for writing only once its folder is there.
        QDir().mkpath(files + QStringLiteral("FILES00000001"));
        QFile list(files + QStringLiteral("FILES00000001/Items.knvl"));
        if (!list.open(QIODevice::WriteOnly) || list.write(items) != items.size())
            return false;
        // Closing flushes the list to disk, where the call below has to find it.
        list.close();
        // Its result is the small-thumbnail pack's, and these folders have no thumbnails.
        mdlRaredo::CreateItemQuickLoadFile(files);
        QFile pack(files + QStringLiteral("masteritems.cvx"));
        // Written beside the seed it comes from, which stays as it is.
        QFile out(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("-with-rows"));
        // The result of making the pack was set aside above, so a pack that was not written shows
        // here, when it cannot be opened.
        if (!pack.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        // The new pack takes the place of whatever stood after the second mark.
        out.write(folders + "~#~" + items + "~#~" + pack.readAll());
    }
    return true;
}

// One answer of the reader program: its status, then its chunks joined.
bool ReadAnswer(QProcess& reader, QByteArray* bytes)
{
    // Gathers exactly n bytes, since a pipe may hand over an answer in pieces. The minute's limit
    // applies to each wait, not to the whole answer. On a timeout or the program's end it returns
    // nothing, which callers see from the length.
    const auto take = [&](qint64 n) {
        QByteArray got;
        while (got.size() < n) {
            if (reader.bytesAvailable() == 0 && !reader.waitForReadyRead(60000))
                return QByteArray();
            got += reader.read(n - got.size());
        }
        return got;
    };
    if (take(1).size() != 1)
        return false;
    bytes->clear();
    for (;;) {
        // Each chunk has its length in front, four bytes with the lowest first: 05 01 00 00 is
        // 261. A length of 0 ends the answer, so an answer without chunks is valid and leaves the
        // bytes empty.
        const QByteArray length = take(4);
        if (length.size() != 4)
            return false;
        const quint32 n = quint32(quint8(length[0])) | quint32(quint8(length[1])) << 8
            | quint32(quint8(length[2])) << 16 | quint32(quint8(length[3])) << 24;
        if (n == 0)
            return true;
        const QByteArray chunk = take(n);
        if (chunk.size() != qsizetype(n))
            return false;
        *bytes += chunk;
    }
}

// What the reader program answers for the family files written above: the
// table names of one, and each of its tables.
bool JetAnswers(const QString& folder, const QString& corpus)
{
    // The paths are those main writes to, so this has to run after both database folders are
    // filled. The prefix keeps the answers for the three files apart in one seed folder.
    const struct {
        const char* file;
        const char* prefix;
        bool names;
    } files[] = {
        {"brinmoor_reader/family-v4.fdb", "family-v4", true},
        {"importer_databases/brinmoor-import.fdb", "import", false},
        {"importer_databases/chronwell.cwst", "chronwell", false},
    };
    for (const auto& f : files) {
        QProcess reader;
        reader.start(QStringLiteral(CV_BIN_DIR "/JetReader"), {corpus + QLatin1Char('/') + QString::fromLatin1(f.file)});
        QByteArray names;
        // The first answer, the table names, comes without a request, so it has to be read before
        // any table is asked for.
        if (!reader.waitForStarted(60000) || !ReadAnswer(reader, &names))
            return false;
        if (f.names && !WriteFile(folder + QLatin1Char('/') + QString::fromLatin1(f.prefix) + QStringLiteral("-names"), names))
            return false;
        // The names answer starts with a four-byte count, and each name follows its own four-byte
        // length. The two low bytes are enough for the small files made here. After a first name
        // of 5 letters at 4, the next entry starts at 4 + 4 + 5 = 13.
        const quint32 count = quint32(quint8(names[0])) | quint32(quint8(names[1])) << 8;
        qsizetype at = 4;
        for (quint32 i = 0; i < count; ++i) {
            const QByteArray length = names.mid(at, 4);
            const quint32 n = quint32(quint8(length[0])) | quint32(quint8(length[1])) << 8;
            const QByteArray name = names.mid(at + 4, n);
            at += 4 + n;
            // A request is the command byte, then the length and name just as they came in the
            // list. The answer is read in full before the next request, so the two never get out
            // of step.
            QByteArray request(1, char(jet::reader::OpenTable));
            request += length + name;
            reader.write(request);
            QByteArray table;
            if (!ReadAnswer(reader, &table)
                || !WriteFile(folder + QLatin1Char('/') + QString::fromLatin1(f.prefix) + QLatin1Char('-')
                        + QString::fromLatin1(name),
                    table))
                return false;
        }
        // Ends the reader's input, so it can see that no more requests will come, then gives it
        // time to finish; destroying the process object while it runs would kill it.
        reader.closeWriteChannel();
        reader.waitForFinished(60000);
    }
    return true;
}

// A GIF and a full-colour JPEG as the image component writes them.
bool Pictures(const QString& folder, const QString&)
{
    // Red grows with x and green with y, up to 230 and 225, so all 384 pixels differ in colour.
    // That is more than the 256 a GIF palette can hold, so the GIF encoder has to reduce them.
    QImage picture(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10, y * 15, (x + y) % 2 ? 200 : 40));
    }
    cv::ImageControl c;
    if (c.SetImageAsPicture(picture) != cv::ImgSuccess)
        return false;
    QByteArray gif;
    QByteArray jpeg;
    // Both pictures are encoded before either is written, so a failed encoding leaves no new file
    // behind.
    return c.EncodeImage(gif, cv::ImgFormatGif, 8, 2) == cv::ImgSuccess
        && c.EncodeImage(jpeg, cv::ImgFormatJpeg, 24, 10) == cv::ImgSuccess
        && WriteFile(folder + QStringLiteral("/a.gif"), gif) && WriteFile(folder + QStringLiteral("/colour.jpg"), jpeg);
}

// A WAV and an Ogg Vorbis file of a short tone as the sound writer makes them.
bool Sounds(const QString& folder, const QString&)
{
    // Left and right samples alternate, and i / 2 gives both the same value. 2205 pairs at 22050 a
    // second last a tenth of a second, and 0.12 radians a step makes a tone of about 421 Hz. The
    // peak of 6000 is well inside 16 bits.
    cv::SampleArray tone(2 * 2205);
    for (qsizetype i = 0; i < tone.size(); ++i)
        tone[i] = qint16(6000 * std::sin(double(i / 2) * 0.12));
    for (const bool ogg : {false, true}) {
        cv::AudioFile file;
        if (ogg)
            file.SetFormatOggVorbis(22050, 2);
        else
            file.SetFormatPCM(22050, 2);
        // Describes the samples handed over, apart from the file's own format above. Both are set
        // before the file is created.
        file.SetArrayFormat(22050, 2);
        // Closing counts towards success as well, so a file that could not be finished is not
        // taken for a good seed.
        if (!file.CreateFile(folder + (ogg ? QStringLiteral("/ours.ogg") : QStringLiteral("/ours.wav")))
            || !file.WriteFile(tone) || !file.CloseFile())
            return false;
    }
    return true;
}

// The record the main program leaves an importer ("@HOME@" is the fuzz
// target's project) and, after a form feed, the line a second start leaves.
bool HandOffs(const QString& folder, const QString&)
{
    using mdlFileFormat::FieldLine;
    // The two seeds differ in more than the folder: the project path has a closing slash in one
    // and none in the other, and the arguments include a name with a blank and an empty one, which
    // joining and splitting the line must both keep.
    const struct {
        const char* name;
        QString record;
        QStringList arguments;
    } seeds[] = {
        {"import-into-folder",
            FieldLine(QStringLiteral("ProjectFolder"), QStringLiteral("@HOME@/"))
                + FieldLine(QStringLiteral("theFile"), QStringLiteral("/home/anna/Family/tree.fdb"))
                + FieldLine(QStringLiteral("FromFolder"), QStringLiteral("/home/anna/Pictures/"))
                + FieldLine(QStringLiteral("RootFolder"), QStringLiteral("FILES00000001")),
            {QStringLiteral("/home/anna/Pictures/summer 2004.jpg"), QStringLiteral("/home/anna/letter.txt")}},
        {"no-such-folder",
            FieldLine(QStringLiteral("ProjectFolder"), QStringLiteral("@HOME@"))
                + FieldLine(QStringLiteral("RootFolder"), QStringLiteral("FILES00000009")),
            {QStringLiteral("launchCVImport.dat"), QString()}},
    };
    for (const auto& seed : seeds) {
        // The form feed parts the record from the command line, so neither of them may contain
        // one.
        if (!WriteFile(folder + QLatin1Char('/') + QString::fromLatin1(seed.name),
                seed.record.toUtf8() + '\f' + cv::JoinCommandLine(seed.arguments).toUtf8()))
            return false;
    }
    return true;
}

// A list of two readers, and two descriptions dropped beside it, split by
// form feeds.
bool ReaderLists(const QString& folder, const QString&)
{
    // Two extensions in one field, parted by a semicolon; the record after it has just one.
    const mdlRaredo::ReaderRecord viewer {QStringLiteral("viewer"), QStringLiteral("ged;paf"),
        QStringLiteral("Genealogy viewer"), QStringLiteral("1")};
    const mdlRaredo::ReaderRecord notes {QStringLiteral("notes"), QStringLiteral("txt"), QStringLiteral("Notes"),
        QStringLiteral("0")};
    // A name that is a path leading out of its folder, with the last two fields empty.
    const mdlRaredo::ReaderRecord up {QStringLiteral("../viewer"), QStringLiteral("x"), QString(), QString()};
    const QByteArray list = mdlRaredo::ReaderListText({viewer, notes}).toUtf8();
    // The first seed fills all three parts. The second starts and ends with a form feed, so its
    // list and its last description are empty.
    return WriteFile(folder + QStringLiteral("/list-and-two"),
               list + '\f' + mdlRaredo::ReaderListText({notes}).toUtf8() + '\f'
                   + mdlRaredo::ReaderListText({up}).toUtf8())
        && WriteFile(folder + QStringLiteral("/descriptions-only"),
            QByteArray("\f") + mdlRaredo::ReaderListText({viewer}).toUtf8() + '\f');
}

// A disc's project: the record as the main program writes it, the old
// layout's information file, or both (record, form feed, information file).
bool DiscProjects(const QString& folder, const QString&)
{
    // The last text holds a line break, so the record must carry a value that spans two lines.
    const QByteArray record
        = mdlRaredo::ProjectRecordText(QStringLiteral("Our Family"), QStringLiteral("Greta Sund"),
              QStringLiteral("Summer of 1931\r\nat the lake"))
              .toUtf8();
    // The keys differ in letter case, and the second line has blanks around both key and value.
    const QByteArray info = "AUTHOR=Greta Sund\r\n Title = Grandpa's letters \r\n";
    // The form feed is written even when one side is empty, as its place alone tells which part is
    // which: "record" ends with it and "old-information" begins with it.
    return WriteFile(folder + QStringLiteral("/record"), record + '\f')
        && WriteFile(folder + QStringLiteral("/old-information"), '\f' + info)
        && WriteFile(folder + QStringLiteral("/both"), record + '\f' + info);
}

// Brinmoor's settings file: 400 lines, of which 344, 345 and 385 are the
// default picture folders.
bool BrinmoorSettings(const QString& folder, const QString&)
{
    QByteArray text;
    for (int n = 1; n <= 400; ++n) {
        // Lines count from 1, so the numbers are those a reader counting lines would use. 344 and
        // 345 name one folder on Windows, in different letter case and with and without the
        // closing backslash; 385 is a different one.
        text += n == 344 ? QByteArray("C:\\pictures")
            : n == 345   ? QByteArray("c:\\PICTURES\\")
            : n == 385   ? QByteArray("D:\\Family\\Photos\\")
                         : "setting " + QByteArray::number(n);
        // Every line gets its line end, the 400th too.
        text += "\r\n";
    }
    return WriteFile(folder + QStringLiteral("/three-folders.usr"), text);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform while the application object is being made, so this has to come
    // first. It lets the program run where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const QString corpus = QFile::decodeName(argv[1]);
    // Seven people give three marriages with a child each, three give one, and one person gives
    // none. The middle shape leaves out the Description column.
    const Shape shapes[] = {
        {"family-v4.fdb", "4", 7, true},
        {"family-v3r.fdb", "3r", 3, false},
        {"family-old-v3h.fdb", "3h", 1, true},
    };
    const QString folder = corpus + QStringLiteral("/brinmoor_reader");
    QDir().mkpath(folder);
    // The steps below depend on their order: the reader program is later run on files from this
    // folder and the next, so both must be complete by then. The first failure ends the program
    // with 1 and leaves the seeds already written.
    for (const Shape& s : shapes) {
        QString error;
        if (!jet::testing::WriteJet4(folder + QLatin1Char('/') + QString::fromLatin1(s.file), Family(s), &error)) {
            std::fprintf(stderr, "%s: %s\n", s.file, qPrintable(error));
            return 1;
        }
    }
    const QString databases = corpus + QStringLiteral("/importer_databases");
    QDir().mkpath(databases);
    QString error;
    if (!jet::testing::WriteJet4(databases + QStringLiteral("/brinmoor-import.fdb"), ImportFamily(), &error)
        || !jet::testing::WriteJet4(databases + QStringLiteral("/chronwell.cwst"), ChronwellTopics(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString templates = corpus + QStringLiteral("/template_thumb");
    QDir().mkpath(templates);
    if (!Templates(templates)) {
        std::fprintf(stderr, "could not write the template seeds\n");
        return 1;
    }
    // Reads seeds that are already in this folder, so the argument has to be a corpus that holds
    // them, not an empty folder.
    if (!ViewerPacks(corpus + QStringLiteral("/viewer_model"))) {
        std::fprintf(stderr, "could not write the viewer pack seeds\n");
        return 1;
    }
    // Each name is both the folder made for the seeds and the word in the error message. The
    // writers share one signature so that they fit the table; only JetAnswers uses the second
    // argument, the corpus, to find the databases written above.
    const std::pair<const char*, bool (*)(const QString&, const QString&)> more[] = {
        {"jet_answer", JetAnswers},
        {"load_picture", Pictures},
        {"sound_file", Sounds},
        {"hand_offs", HandOffs},
        {"reader_lists", ReaderLists},
        {"disc_project", DiscProjects},
        {"brinmoor_settings", BrinmoorSettings},
    };
    for (const auto& [name, write] : more) {
        const QString folder = corpus + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(folder);
        if (!write(folder, corpus)) {
            std::fprintf(stderr, "could not write the %s seeds\n", name);
            return 1;
        }
    }
    return 0;
}
