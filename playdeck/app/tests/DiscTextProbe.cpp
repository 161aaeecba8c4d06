// Asks Qt's core library for each text service it takes from ICU and prints
// the answers, one "case: answer" line each, in UTF-8: collation (sorting and
// the file models' natural order), case mapping by locale, code-page
// converters by name and time-zone names, into the file named by its one
// argument. The disc tests run it against the disc's own libraries in a root
// that holds nothing else and against this machine's, and compare.
#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace {

QFile answers;

void Print(const QString& name, const QString& answer)
{
    answers.write((name + QStringLiteral(": ") + answer + QLatin1Char('\n')).toUtf8());
}

// Names as families write them, in several scripts and with accents that
// sort differently from one language to the next.
const QStringList kNames {
    QStringLiteral("Zetterberg"), QStringLiteral("Åberg"), QStringLiteral("Öberg"), QStringLiteral("Oberg"),
    QStringLiteral("Ängström"), QStringLiteral("Aasen"), QStringLiteral("Müller"), QStringLiteral("Mueller"),
    QStringLiteral("Muller"), QStringLiteral("Čapek"), QStringLiteral("Chávez"), QStringLiteral("Cruz"),
    QStringLiteral("Łukasz"), QStringLiteral("Lukas"), QStringLiteral("Ødegaard"), QStringLiteral("Olsen"),
    QStringLiteral("Núñez"), QStringLiteral("Nunez"), QStringLiteral("İnan"), QStringLiteral("Işık"),
    QStringLiteral("Ilgaz"), QStringLiteral("été"), QStringLiteral("Été"), QStringLiteral("ete"),
    QStringLiteral("Ngô"), QStringLiteral("Nguyễn"), QStringLiteral("伊藤"), QStringLiteral("佐藤"),
    QStringLiteral("山田"), QStringLiteral("Иванов"), QStringLiteral("Σπύρος"), QStringLiteral("folder 10"),
    QStringLiteral("Folder 9"), QStringLiteral("folder-2"),
};

const char* const kLocales[] = {"sv_SE", "de_DE", "fr_FR", "es_ES", "da_DK", "pl_PL", "cs_CZ", "tr_TR", "vi_VN",
    "ja_JP", "zh_CN", "ru_RU", "el_GR", "lt_LT", "en_US", "C"};

void Collation()
{
    for (const char* name : kLocales) {
        const QLocale locale(QString::fromLatin1(name));
        QCollator collator(locale);
        QStringList sorted = kNames;
        std::sort(sorted.begin(), sorted.end(), collator);
        Print(QStringLiteral("sort %1").arg(QLatin1String(name)), sorted.join(QLatin1Char('|')));
        // As the file models sort: numbers by value, capitals like small letters.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(sorted.begin(), sorted.end(), collator);
        Print(QStringLiteral("natural sort %1").arg(QLatin1String(name)), sorted.join(QLatin1Char('|')));
        collator.setIgnorePunctuation(true);
        Print(QStringLiteral("sort key %1").arg(QLatin1String(name)),
            QString::fromLatin1(collator.sortKey(QStringLiteral("Folder-10 Müller")).compare(
                                    collator.sortKey(QStringLiteral("folder 9 Muller")))
                    < 0
                ? "less"
                : "not less"));
    }
    // The default collation of the user's locale.
    QStringList sorted = kNames;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    Print(QStringLiteral("locale-aware sort"), sorted.join(QLatin1Char('|')));
}

void CaseMapping()
{
    const QString text = QStringLiteral("istanbul Iİıi straße Ǆemal ἀρχή άλφα Ìňų ĳ");
    for (const char* name : kLocales) {
        const QLocale locale(QString::fromLatin1(name));
        Print(QStringLiteral("upper %1").arg(QLatin1String(name)), locale.toUpper(text));
        Print(QStringLiteral("lower %1").arg(QLatin1String(name)), locale.toLower(text));
    }
}

// Each code page's answer for every byte from 0x20 up, and what it makes of
// text with letters of several languages; the names as files and web pages
// give them.
void Converters()
{
    QByteArray bytes;
    for (int b = 0x20; b <= 0xff; ++b)
        bytes.append(char(b));
    // Double-byte pieces, and an escape into and out of JIS X 0208.
    static const char kMultiByte[] = "\x82\xa0\x88\x9f\x8c\xa1\xa4\xa2\xa4\xce\x1b$B$3\x1b(B";
    bytes += QByteArray(kMultiByte, sizeof kMultiByte - 1);
    const QString text = QStringLiteral("Müller – Œuvre € Łódź Ærø Česko Ελλάς Россия 日本 한국");
    for (const char* name :
        {"windows-1252", "Windows-1250", "windows-1251", "windows-1253", "windows-1257", "ISO-8859-1", "ISO-8859-2",
            "ISO-8859-15", "KOI8-R", "IBM437", "IBM850", "macintosh", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "GB18030",
            "GBK", "Big5", "EUC-KR", "UTF-7", "cp1252", "latin2"}) {
        QStringDecoder decoder(name);
        QStringEncoder encoder(name);
        Print(QStringLiteral("decode %1").arg(QLatin1String(name)),
            decoder.isValid() ? QString::fromLatin1(QString(decoder.decode(bytes)).toUtf8().toHex())
                              : QStringLiteral("(no converter)"));
        Print(QStringLiteral("encode %1").arg(QLatin1String(name)),
            encoder.isValid() ? QString::fromLatin1(QByteArray(encoder.encode(text)).toHex())
                              : QStringLiteral("(no converter)"));
    }
    Print(QStringLiteral("decode html charset"),
        QString(QStringDecoder::decoderForHtml("<meta charset=\"windows-1250\">").decode(QByteArray("\x8a\xe8", 2))));
}

void TimeZoneNames()
{
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Adelaide"}) {
        const QTimeZone tz(zone);
        for (const char* name : {"en_US", "de_DE", "fr_FR", "sv_SE", "ja_JP", "es_MX"}) {
            const QLocale locale(QString::fromLatin1(name));
            QStringList names;
            for (const auto type : {QTimeZone::StandardTime, QTimeZone::DaylightTime})
                for (const auto kind : {QTimeZone::LongName, QTimeZone::ShortName, QTimeZone::OffsetName})
                    names << tz.displayName(type, kind, locale);
            Print(QStringLiteral("zone %1 %2").arg(QLatin1String(zone), QLatin1String(name)),
                names.join(QLatin1Char('|')));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    answers.setFileName(QCoreApplication::arguments().value(1));
    if (!answers.open(QIODevice::WriteOnly))
        return 1;
    Collation();
    CaseMapping();
    Converters();
    TimeZoneNames();
    return 0;
}
