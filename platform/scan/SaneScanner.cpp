/*
 * Scans through the SANE library behind the Scanner and ScanDevice interfaces. SaneScanner starts
 * and ends the library session and opens devices by name; SaneDevice owns one open handle,
 * translates option descriptors to ScanOption and back, and turns the raw data of a scan into
 * images. The order is Start, Sources or Open, work on the device, destroy the device, then Close.
 * NewScanner asks an installed factory first, which lets a test replace all of this.
 */
#include "Scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace cv {

namespace {

QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Whether the chosen source is a document feeder, which gives pages until
// it is empty; any other source gives one page a scan.
bool FeederSource(const QList<ScanOption>& options)
{
    // The first string option with SANE's source name decides. A device without one, or one whose
    // value could not be read, counts as a single-page source.
    for (const ScanOption& o : options) {
        if (o.name != QLatin1String(SANE_NAME_SCAN_SOURCE) || o.kind != ScanOption::Kind::String)
            continue;
        const QString v = o.value.toString();
        return v.contains(QLatin1String("feeder"), Qt::CaseInsensitive) || v.contains(QLatin1String("ADF"))
            || v.contains(QLatin1String("duplex"), Qt::CaseInsensitive);
    }
    return false;
}

QImage ToImage(const SANE_Parameters& p, const QByteArray& data)
{
    const int bpl = p.bytes_per_line;
    if (bpl <= 0 || p.pixels_per_line <= 0)
        return QImage();
    // The height comes from the bytes received, not from p.lines, which SANE sets to -1 when the
    // height is not known beforehand. The division drops an incomplete last line: 1050 bytes at
    // 100 a line give 10 lines.
    const int lines = static_cast<int>(data.size() / bpl);
    if (lines <= 0)
        return QImage();
    const int w = p.pixels_per_line;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (p.format == SANE_FRAME_GRAY) {
        QImage image(w, lines, QImage::Format_Grayscale8);
        for (int y = 0; y < lines; ++y) {
            // Input rows are bytes_per_line apart, while QImage pads its rows to its own
            // alignment, so each row is addressed separately on both sides.
            const uchar* in = bytes + static_cast<qsizetype>(y) * bpl;
            uchar* out = image.scanLine(y);
            // One-bit pixels are packed with the leftmost in the highest bit: x = 10 is byte 1,
            // mask 0x80 >> 2 = 0x20. Sixteen-bit samples are in machine byte order and keep their
            // high byte, so 0x1234 becomes 0x12.
            for (int x = 0; x < w; ++x) {
                if (p.depth == 1)
                    out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; // 1 is black
                else if (p.depth == 16)
                    out[x] = static_cast<uchar>(reinterpret_cast<const quint16*>(in)[x] >> 8);
                else
                    out[x] = in[x];
            }
        }
        return image;
    }
    if (p.format == SANE_FRAME_RGB) {
        QImage image(w, lines, QImage::Format_RGB888);
        for (int y = 0; y < lines; ++y) {
            const uchar* in = bytes + static_cast<qsizetype>(y) * bpl;
            uchar* out = image.scanLine(y);
            // Counts samples, not pixels: red, green and blue follow each other, three to a pixel,
            // in the same order as Format_RGB888.
            for (int x = 0; x < w * 3; ++x) {
                if (p.depth == 16)
                    out[x] = static_cast<uchar>(reinterpret_cast<const quint16*>(in)[x] >> 8);
                else if (p.depth == 1)
                    out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                else
                    out[x] = in[x];
            }
        }
        return image;
    }
    // Three-pass frames are not read.
    return QImage();
}

// Takes over a handle from sane_open and closes it when destroyed. That has to happen before
// sane_exit, which ends the session the handle belongs to.
class SaneDevice final : public ScanDevice {
public:
    SaneDevice(QString name, SANE_Handle handle) : m_name(std::move(name)), m_handle(handle) {}
    ~SaneDevice() override { sane_close(m_handle); }

    QString Name() const override { return m_name; }

    QList<ScanOption> Options() override
    {
        QList<ScanOption> out;
        SANE_Int count = 0;
        if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return out;
        // Option 0 holds the number of options, itself included, so the device's own options start
        // at 1. The index is kept in ScanOption because SetOption needs it, and skipped entries
        // make it differ from the list position.
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
            if (!d)
                continue;
            ScanOption o;
            o.index = i;
            o.name = Text(d->name);
            o.title = Text(d->title);
            o.description = Text(d->desc);
            o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
            o.active = SANE_OPTION_IS_ACTIVE(d->cap);
            switch (d->type) {
            case SANE_TYPE_BOOL: o.kind = ScanOption::Kind::Bool; break;
            case SANE_TYPE_INT: o.kind = ScanOption::Kind::Int; break;
            case SANE_TYPE_FIXED: o.kind = ScanOption::Kind::Fixed; break;
            case SANE_TYPE_STRING: o.kind = ScanOption::Kind::String; break;
            case SANE_TYPE_BUTTON: o.kind = ScanOption::Kind::Button; break;
            case SANE_TYPE_GROUP: o.kind = ScanOption::Kind::Group; break;
            }
            const bool number = o.kind == ScanOption::Kind::Int || o.kind == ScanOption::Kind::Fixed;
            // The size is in bytes, so a numeric option larger than one word is an array, which a
            // single QVariant value does not represent here.
            if ((number || o.kind == ScanOption::Kind::Bool) && d->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
                continue; // lists of values
            // SANE_Fixed has 16 fraction bits: the word 98304 stands for 98304 / 65536 = 1.5. The
            // limits and choices of an Int are converted as they are.
            auto toDouble = [&](SANE_Word w) {
                return o.kind == ScanOption::Kind::Fixed ? SANE_UNFIX(w) : static_cast<double>(w);
            };
            if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
                o.hasRange = true;
                o.minimum = toDouble(d->constraint.range->min);
                o.maximum = toDouble(d->constraint.range->max);
                o.step = toDouble(d->constraint.range->quant);
            } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
                // The first word is the count: {3, 75, 150, 300} gives the choices 75, 150 and
                // 300.
                for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
                    o.choices << QString::number(toDouble(d->constraint.word_list[k]));
            } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
                // Unlike the word list, this one has no count and ends with a null pointer.
                for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                    o.choices << Text(*s);
            }
            // Inactive options stay in the list but get no value, and buttons and groups have none
            // to read. If the read fails, value stays an invalid QVariant.
            if (o.active && (d->cap & SANE_CAP_SOFT_DETECT || o.settable) && o.kind != ScanOption::Kind::Button
                && o.kind != ScanOption::Kind::Group) {
                // At least one word, so the memcpy below stays inside the buffer, plus a zero byte
                // that ends a string filling its whole size. A string option of size 3 gets max(3,
                // 4) + 1 = 5 bytes.
                std::vector<char> buffer(static_cast<size_t>(std::max<SANE_Int>(d->size, sizeof(SANE_Word))) + 1, 0);
                if (sane_control_option(m_handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD) {
                    SANE_Word w = 0;
                    std::memcpy(&w, buffer.data(), sizeof(w));
                    switch (o.kind) {
                    case ScanOption::Kind::Bool: o.value = w != SANE_FALSE; break;
                    case ScanOption::Kind::Int: o.value = static_cast<int>(w); break;
                    case ScanOption::Kind::Fixed: o.value = SANE_UNFIX(w); break;
                    case ScanOption::Kind::String: o.value = Text(buffer.data()); break;
                    default: break;
                    }
                }
            }
            out << o;
        }
        return out;
    }

    // The value is converted to the type the descriptor states, whatever the QVariant holds.
    // Setting one option may change others or be rounded by the device, and the info argument that
    // would tell is passed as null, so call Options again for the current state.
    bool SetOption(int index, const QVariant& value) override
    {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, index);
        if (!d || !SANE_OPTION_IS_SETTABLE(d->cap))
            return false;
        // Buttons and groups fall through to default and keep this status, so they return false.
        SANE_Status status = SANE_STATUS_INVAL;
        switch (d->type) {
        case SANE_TYPE_BOOL: {
            SANE_Word w = value.toBool() ? SANE_TRUE : SANE_FALSE;
            status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &w, nullptr);
            break;
        }
        case SANE_TYPE_INT: {
            SANE_Word w = value.toInt();
            status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &w, nullptr);
            break;
        }
        case SANE_TYPE_FIXED: {
            SANE_Word w = SANE_FIX(value.toDouble());
            status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &w, nullptr);
            break;
        }
        case SANE_TYPE_STRING: {
            QByteArray text = value.toString().toUtf8();
            // The size counts bytes and includes the closing zero: a size of 8 takes at most 7
            // bytes of UTF-8, in which é already needs two.
            if (text.size() >= d->size)
                return false;
            // Padded with zeros to the full size, so a backend that reads all d->size bytes stays
            // inside the array.
            text.resize(d->size, '\0');
            status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, text.data(), nullptr);
            break;
        }
        default: break;
        }
        return status == SANE_STATUS_GOOD;
    }

    // Each turn of the loop starts a scan, reads its data to the end, converts it and hands it to
    // the callback, which runs before the next sheet is started.
    int Acquire(const std::function<void(const QImage&)>& page) override
    {
        // Read before the first sane_start, while the device is idle.
        const bool feeder = FeederSource(Options());
        int pages = 0;
        int result = 0;
        for (;;) {
            const SANE_Status started = sane_start(m_handle);
            // An empty feeder is the normal end once a page has come; on the first turn it is
            // reported as an error.
            if (started == SANE_STATUS_NO_DOCS && pages > 0)
                break;
            if (started != SANE_STATUS_GOOD) {
                result = static_cast<int>(started);
                break;
            }
            SANE_Parameters p {};
            // Asked after sane_start because only then are the parameters exact rather than an
            // estimate.
            if (sane_get_parameters(m_handle, &p) != SANE_STATUS_GOOD) {
                result = static_cast<int>(SANE_STATUS_IO_ERROR);
                break;
            }
            QByteArray data;
            if (p.lines > 0 && p.bytes_per_line > 0)
                data.reserve(static_cast<qsizetype>(p.lines) * p.bytes_per_line);
            SANE_Byte chunk[65536];
            SANE_Status read = SANE_STATUS_GOOD;
            // SANE_STATUS_EOF is the normal way out. Reads may return fewer bytes than asked for,
            // so the pieces are collected until the status changes.
            while (read == SANE_STATUS_GOOD) {
                SANE_Int length = 0;
                read = sane_read(m_handle, chunk, sizeof(chunk), &length);
                if (length > 0)
                    data.append(reinterpret_cast<const char*>(chunk), length);
            }
            // A cancelled or failed read drops the partial page; pages already delivered stand.
            if (read != SANE_STATUS_EOF) {
                result = static_cast<int>(read);
                break;
            }
            const QImage image = ToImage(p, data);
            if (image.isNull()) {
                result = static_cast<int>(SANE_STATUS_UNSUPPORTED);
                break;
            }
            ++pages;
            page(image);
            // Starting again on a flatbed would scan the same sheet once more, without end.
            if (!feeder)
                break;
        }
        // A feeder that has run empty is done already; cancel ends any other scan.
        sane_cancel(m_handle);
        // One delivered page is enough for 0: a jam on the third sheet after two good ones is not
        // reported. The last fallback keeps 0 from ever meaning that no page came.
        return pages > 0 ? 0 : (result != 0 ? result : static_cast<int>(SANE_STATUS_IO_ERROR));
    }

private:
    QString m_name;
    SANE_Handle m_handle;
};

class SaneScanner final : public Scanner {
public:
    ~SaneScanner() override { Close(); }

    bool Start() override
    {
        // Keeps sane_init and sane_exit paired when Start is called repeatedly. After a failed
        // start the next call tries again.
        if (m_started)
            return true;
        SANE_Int version = 0;
        m_started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        return m_started;
    }

    QStringList Sources() override
    {
        QStringList out;
        const SANE_Device** devices = nullptr;
        // The device array belongs to SANE and lasts only until the next sane_get_devices or
        // sane_exit, so the names are copied out.
        if (m_started && sane_get_devices(&devices, SANE_TRUE) == SANE_STATUS_GOOD && devices)
            for (const SANE_Device** d = devices; *d; ++d)
                if ((*d)->name)
                    out << QString::fromLocal8Bit((*d)->name);
        return out;
    }

    std::unique_ptr<ScanDevice> Open(const QString& name) override
    {
        if (!m_started)
            return nullptr;
        SANE_Handle handle = nullptr;
        // The name goes back to the local 8-bit encoding that Sources decoded it from, so a listed
        // name finds its device.
        if (sane_open(name.toLocal8Bit().constData(), &handle) != SANE_STATUS_GOOD || !handle)
            return nullptr;
        return std::make_unique<SaneDevice>(name, handle);
    }

    void Close() override
    {
        if (m_started)
            sane_exit();
        m_started = false;
    }

private:
    // True from a successful sane_init until the matching sane_exit.
    bool m_started = false;
};

std::function<std::unique_ptr<Scanner>()>& Factory()
{
    // Created on first use and shared by SetScannerFactory and NewScanner; an empty function means
    // SANE.
    static std::function<std::unique_ptr<Scanner>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<Scanner> NewSaneScanner() { return std::make_unique<SaneScanner>(); }

void SetScannerFactory(std::function<std::unique_ptr<Scanner>()> factory) { Factory() = std::move(factory); }

std::unique_ptr<Scanner> NewScanner() { return Factory() ? Factory()() : NewSaneScanner(); }

} // namespace cv
