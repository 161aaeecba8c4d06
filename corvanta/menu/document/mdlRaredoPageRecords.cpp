/*
 * Converts the shared parts of a page object (fill, border, rotation, special effects, text,
 * position) between parsed record sections and plain structs, and back to record text. The load
 * functions look up a named sub-section and let a FieldReader overwrite a default-filled struct.
 * The write functions wrap PageField lines between BeginObject and EndObject under the same name,
 * so what is written can be found again by the matching load function. The rest compares such
 * structs, compares two folder listings for one file, and copies the layers of one image control
 * to another. Position is the odd one out: its values live in the control in twips and in the
 * record in pixels.
 */
#include "mdlRaredoPageRecords.h"

#include "ErrorReport.h"
#include "ImageControl.h"
#include "ImageStatus.h"
#include "PageValues.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlKNVLFonts.h"

using namespace cv::menu;
using mdlFileFormat::LineMode;

namespace mdlRaredo {

namespace {

// Each byte of the literal becomes one character, so keys have to stay within Latin-1. They must
// also match the keys used by the write functions below, or a saved value would not be found on
// the next load.
QString Key(const char* key)
{
    return QLatin1String(key);
}

} // namespace

// The struct starts with its defaults and the reader is handed each member to overwrite, which is
// how an absent key keeps the default. The order of the reads does not have to follow the order in
// WriteFillInfo, because fields are looked up by key. The name given to the FieldReader appears as
// the procedure in error reports, so it should follow the function if that is renamed.
FillInfo LoadFillInfo(const ParsedRecord& section)
{
    FillInfo f;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Fill"));
    const FieldReader r(sub, QStringLiteral("LoadFillInfo"));
    r.Whole(Key("fill type"), f.fillType);
    r.Whole(Key("solid color"), f.solidColor);
    r.Whole(Key("fade style"), f.fadeStyle);
    r.Whole(Key("fade from"), f.fadeFrom);
    r.Whole(Key("fade to"), f.fadeTo);
    r.Bool(Key("image tile"), f.imageTile);
    r.String(Key("image filename"), f.imageFilename);
    return f;
}

BorderInfo LoadBorderInfo(const ParsedRecord& section)
{
    BorderInfo b;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Border"));
    const FieldReader r(sub, QStringLiteral("LoadBorderInfo"));
    r.Whole(Key("color"), b.color);
    r.Bool(Key("border"), b.border);
    r.Whole(Key("size"), b.size);
    return b;
}

// Only "other" is read as a single and keeps its fraction, for example 22.5. The fields read with
// Whole are rounded to integers.
RotateInfo LoadRotateInfo(const ParsedRecord& section)
{
    RotateInfo o;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Rotate"));
    const FieldReader r(sub, QStringLiteral("LoadRotateInfo"));
    r.Bool(Key("rotate"), o.rotate);
    r.Whole(Key("code"), o.code);
    r.Single(Key("other"), o.other);
    r.Whole(Key("direction"), o.direction);
    r.Whole(Key("widthBeforeRotation"), o.widthBeforeRotation);
    r.Whole(Key("heightBeforeRotation"), o.heightBeforeRotation);
    return o;
}

// The shadow default is true, so a section without "Special Effects", or with an empty "shadow"
// value, yields an object with a shadow. Only an explicit false value such as "no" turns it off.
SpecialEffectInfo LoadSpecialEffectInfo(const ParsedRecord& section)
{
    SpecialEffectInfo e;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Special Effects"));
    const FieldReader r(sub, QStringLiteral("LoadSpecialEffectInfo"));
    r.Bool(Key("shadow"), e.shadow);
    r.Whole(Key("shadow depth"), e.shadowDepth);
    r.Whole(Key("shadow blur"), e.shadowBlur);
    r.Bool(Key("glow"), e.glow);
    r.Whole(Key("glow intensity"), e.glowIntensity);
    r.Whole(Key("glow color"), e.glowColor);
    r.Bool(Key("transparency"), e.transparency);
    r.Whole(Key("transparency amount"), e.transparencyAmount);
    return e;
}

// Besides filling the struct, this adds to missingFonts, which the caller passes through
// successive calls to gather one list for many texts. The struct receives the usable font, while
// the list receives the name that was asked for.
TextInfo LoadTextInfo(const ParsedRecord& section, QString& missingFonts)
{
    TextInfo t;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Text"));
    const FieldReader r(sub, QStringLiteral("LoadTextInfo"));
    r.String(Key("text"), t.text);
    // Kept non-const and apart from t.font because GetValidFontName may change it in place, and
    // the two names are compared afterwards. Without a "font" key the name is "Arial".
    QString asked = r.Text(Key("font"), QStringLiteral("Arial"));
    r.Whole(Key("size"), t.size);
    r.Bool(Key("bold"), t.bold);
    r.Bool(Key("italic"), t.italic);
    r.Bool(Key("underline"), t.underline);
    r.Whole(Key("align"), t.align);
    r.Whole(Key("color"), t.color);

    // An empty name becomes "ARIAL" in place, so it never counts as missing.
    t.font = mdlKNVL::GetValidFontName(asked);
    // Ignoring case here means an installed font written differently, such as "times new roman",
    // is not counted as missing and keeps its spelling.
    if (asked.compare(t.font, Qt::CaseInsensitive) != 0) {
        // Each name once, whole names compared, any case.
        bool listed = false;
        // Splitting the list before comparing matters: with "Papyrus Deluxe" listed, a plain
        // substring search would take "Pap" as already present and lose it.
        for (const QString& name : missingFonts.split(QStringLiteral("~!~"), Qt::SkipEmptyParts))
            listed = listed || name.compare(asked, Qt::CaseInsensitive) == 0;
        if (!listed) {
            // The separator goes only between names, so two missing fonts give "Papyrus
            // Deluxe~!~Pap" with nothing before the first or after the last.
            if (!missingFonts.isEmpty())
                missingFonts += QStringLiteral("~!~");
            missingFonts += asked;
        }
    }
    return t;
}

// The returned struct holds the pixel values as read, while the control gets the same values in
// twips. Callers must not mix the two.
PositionInfo LoadPositionInfo(const ParsedRecord& section, CanvasControl& control)
{
    PositionInfo p;
    const ParsedRecord sub = mdlFileFormat::GetSubRecord(section, QStringLiteral("Position"));
    const FieldReader r(sub, QStringLiteral("LoadPositionInfo"));
    r.Single(Key("left"), p.left);
    r.Single(Key("top"), p.top);
    r.Single(Key("width"), p.width);
    r.Single(Key("height"), p.height);
    // At 15 twips to the pixel, a left of 10 becomes 150 and a width of 100 becomes 1500. All four
    // values are assigned unconditionally, so whatever the control held before is lost even when
    // no field was found.
    control.left = p.left * kTwipsPerPixel;
    control.top = p.top * kTwipsPerPixel;
    control.width = p.width * kTwipsPerPixel;
    control.height = p.height * kTwipsPerPixel;
    return p;
}

// BeginObject has to come before the fields and EndObject after them, since they move the writer's
// depth that indents the lines in between. Leaving out either one would shift everything written
// afterwards.
QString WriteFillInfo(const FillInfo& f)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Fill"));
    s += PageField("fill type", f.fillType);
    s += PageField("solid color", f.solidColor);
    s += PageField("fade from", f.fadeFrom);
    s += PageField("fade to", f.fadeTo);
    s += PageField("fade style", f.fadeStyle);
    s += PageField("image filename", f.imageFilename);
    s += PageField("image tile", f.imageTile);
    return s + mdlFileFormat::EndObject(QStringLiteral("Fill"));
}

QString WriteBorderInfo(const BorderInfo& b)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Border"));
    s += PageField("border", b.border);
    s += PageField("color", b.color);
    s += PageField("size", b.size);
    return s + mdlFileFormat::EndObject(QStringLiteral("Border"));
}

QString WriteRotateInfo(const RotateInfo& o)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Rotate"));
    s += PageField("rotate", o.rotate);
    s += PageField("code", o.code);
    s += PageField("other", o.other);
    s += PageField("direction", o.direction);
    s += PageField("widthBeforeRotation", o.widthBeforeRotation);
    s += PageField("heightBeforeRotation", o.heightBeforeRotation);
    return s + mdlFileFormat::EndObject(QStringLiteral("Rotate"));
}

QString WriteSpecialEffectInfo(const SpecialEffectInfo& e)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Special Effects"));
    s += PageField("transparency", e.transparency);
    s += PageField("transparency amount", e.transparencyAmount);
    s += PageField("glow", e.glow);
    s += PageField("glow color", e.glowColor);
    s += PageField("glow intensity", e.glowIntensity);
    // The flag is passed on when false as well, because an absent "shadow" would be read back as
    // true.
    s += PageField("shadow", e.shadow);
    s += PageField("shadow blur", e.shadowBlur);
    s += PageField("shadow depth", e.shadowDepth);
    return s + mdlFileFormat::EndObject(QStringLiteral("Special Effects"));
}

QString WriteTextInfo(const TextInfo& t)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Text"));
    s += PageField("align", t.align);
    s += PageField("color", t.color);
    s += PageField("bold", t.bold);
    s += PageField("italic", t.italic);
    s += PageField("size", t.size);
    s += PageField("underline", t.underline);
    // The text is the one field here given LineMode::MultiLine, as it may hold line breaks; the
    // others pass no mode.
    s += PageField("text", t.text, LineMode::MultiLine);
    s += PageField("font", t.font);
    return s + mdlFileFormat::EndObject(QStringLiteral("Text"));
}

// Takes the control rather than a PositionInfo, so the record gets where the object stands now and
// not where it was loaded. The division undoes the factor of LoadPositionInfo: 150 twips are
// written as 10.
QString WritePositionInfo(const CanvasControl& c)
{
    QString s = mdlFileFormat::BeginObject(QStringLiteral("Position"));
    s += PageField("left", c.left / kTwipsPerPixel);
    s += PageField("top", c.top / kTwipsPerPixel);
    s += PageField("width", c.width / kTwipsPerPixel);
    s += PageField("height", c.height / kTwipsPerPixel);
    return s + mdlFileFormat::EndObject(QStringLiteral("Position"));
}

// This and the next four functions rely on the struct's own equality, which is exact. A rotation
// of 45.0001 therefore differs from 45, and there is no tolerance for rounding.
bool SameFillInfo(const FillInfo& a, const FillInfo& b)
{
    return a == b;
}
bool SameBorderInfo(const BorderInfo& a, const BorderInfo& b)
{
    return a == b;
}
bool SameRotateInfo(const RotateInfo& a, const RotateInfo& b)
{
    return a == b;
}
bool SameSpecialEffectInfo(const SpecialEffectInfo& a, const SpecialEffectInfo& b)
{
    return a == b;
}
bool SameTextInfo(const TextInfo& a, const TextInfo& b)
{
    return a == b;
}

// The fill is compared field by field because FillInfo's own equality would include the image file
// name. A new field in FillInfo or TextInfo that affects the look has to be added here by hand,
// whereas special effects are compared whole. Font names are compared with case, so "arial" and
// "Arial" count as different.
bool SameTextLook(const TextObjectInfo& a, const TextObjectInfo& b)
{
    const FillInfo& f = a.fill;
    const FillInfo& g = b.fill;
    const bool fills = f.fillType == g.fillType && f.solidColor == g.solidColor && f.fadeStyle == g.fadeStyle
        && f.fadeFrom == g.fadeFrom && f.fadeTo == g.fadeTo && f.imageTile == g.imageTile;
    const TextInfo& s = a.text;
    const TextInfo& t = b.text;
    const bool texts = s.font == t.font && s.size == t.size && s.bold == t.bold && s.italic == t.italic
        && s.underline == t.underline && s.align == t.align && s.color == t.color;
    return fills && texts && a.specialEffects == b.specialEffects;
}

// A file found in only one of the listings counts as unchanged, so this does not detect files
// added or removed. With "10|a" in one listing and "11|a" in the other the result is true.
bool CollectionItemChanged(const FileListing& a, const FileListing& b, const QString& path)
{
    const QString key = mdlKNVL::GetFileNamePart(path);
    // Tries the quick hash lookup first and walks the whole listing only when the case differs. An
    // exact match thus wins over one in another case. The pointer returned refers into the listing
    // and holds only while that is left unmodified.
    auto find = [&key](const FileListing& listing) -> const QString* {
        const auto exact = listing.constFind(key);
        if (exact != listing.constEnd())
            return &exact.value();
        for (auto it = listing.constBegin(); it != listing.constEnd(); ++it) {
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                return &it.value();
        }
        return nullptr;
    };
    const QString* x = find(a);
    const QString* y = find(b);
    return x && y && *x != *y;
}

// Empties the destination first, then makes each source layer current in turn and inserts its
// image. An error other than lack of memory is reported and ends the copy at once, leaving the
// layers inserted so far and skipping the final reset of the current layers.
void CopyLeadBitmapList(cv::ImageControl& source, cv::ImageControl& destination)
{
    auto failed = [](int status) {
        // A bitmap too large to hold is passed over; anything else ends the copy.
        if (status == cv::ImgSuccess || status == cv::ImgErrNoMemory)
            return false;
        cv::ReportError(QStringLiteral("CopyLeadBitmapList"), status, cv::ImageStatusText(status));
        return true;
    };
    if (failed(destination.DeleteLayers(0, destination.LayerCount())))
        return;
    int at = 0;
    for (int i = 0; i < source.LayerCount(); ++i) {
        // ImageHandle gives the image of the current layer, so the layer has to be selected before
        // each insert.
        if (failed(source.SetLayerIndex(i)))
            return;
        const int status = destination.InsertLayer(at, source.ImageHandle());
        if (failed(status))
            return;
        // Advancing only on success keeps the destination's positions without gaps. If layer 1 of
        // 3 is passed over, layer 2 goes in at position 1.
        if (status == cv::ImgSuccess)
            ++at;
    }
    // The loop has moved the source's current layer to its last one, so both controls are set back
    // to the first.
    source.SetLayerIndex(0);
    destination.SetLayerIndex(0);
}

} // namespace mdlRaredo
