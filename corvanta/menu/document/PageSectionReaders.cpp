/*
 * Turns the sections of a page file into live objects. An object reader parses its text, claims
 * the slot given by "zorder", fills the slot's record and control, and for pictures, shapes and
 * texts loads cached renderings or has the host draw. The slots, paint lists and HighestZ in the
 * page are shared state that grows in the order sections are read, so ClearFrontPage has to empty
 * the page before the next one. Caught failures are reported in the reader, and later sections can
 * still be read. Buttons refer to their parts by number, and their targets are verified while
 * loading.
 */
#include "PageSectionReaders.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "PageValues.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoPageRecords.h"
#include "mdlSettings.h"
#include "ProjectState.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace cv::menu {

namespace {

QString Key(const char* key)
{
    return QLatin1String(key);
}

// Reports a failure of a reader under its own name, shown.
void ReportFailure(const QString& procedure, const std::exception& e)
{
    // A RaisedError brings its own number and text; other exceptions have no number and go out as
    // an invalid procedure call.
    if (const auto* r = dynamic_cast<const cv::RaisedError*>(&e))
        cv::ReportError(procedure, int(r->number()), r->description());
    else
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
}

// The object's index: "zorder" rounded, 0 when missing or empty; raises 9
// for a number the page has no slot for.
int ObjectIndex(const FieldReader& r)
{
    const QString v = r.Text(Key("zorder"));
    if (v.isEmpty())
        return 0;
    // Despite its name the field picks the slot, not the stacking: "2.4" gives slot 2, while
    // pictures and shapes take their z from HighestZ.
    const double n = RoundHalfEven(LeadingNumber(v));
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(n >= 0 && n < kObjectSlots))
        throw cv::RaisedError(kErrSubscript, QString(),
            QStringLiteral("Subscript out of range (\"zorder\" %1)").arg(v.left(40)));
    return int(n);
}

bool Exists(const QString& path)
{
    return mdlKNVL::FileExists(path);
}

// Layers 0 to 5 are read back.
constexpr int kLastCachedLayer = 5;

QString CacheFileStem(FrontPageItemType kind)
{
    return kind == ItemPicture ? QStringLiteral("Picture")
        : kind == ItemShape    ? QStringLiteral("Shape")
                               : QStringLiteral("Text");
}

QString ComposedCacheName(FrontPageItemType kind, int n)
{
    return CacheFileStem(kind) + QStringLiteral("CO") + QString::number(n) + QStringLiteral(".cache.png");
}

// Layer 2 of picture 3 gives "Picture3.2.cache.png", while its composed picture is
// "PictureCO3.cache.png".
QString LayerCacheName(FrontPageItemType kind, int n, int i)
{
    return CacheFileStem(kind) + QString::number(n) + QLatin1Char('.') + QString::number(i) + QStringLiteral(".cache.png");
}

} // namespace

PageSectionReaders::PageSectionReaders(MenuPage& page, PageHost& host) : m_page(page), m_host(host) { }

// A side that is missing from the record keeps its present size. The host hears of the change
// once, after both sides are set.
void PageSectionReaders::LoadForm(const QString& theData)
{
    try {
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
        const FieldReader r(rec, QStringLiteral("LoadForm"));
        // Held to a size the canvas can have.
        auto side = [](const QString& v) {
            // Clamped in pixels, before the caller converts to twips: a width of 0 becomes 1 pixel
            // and a huge one stops at kMaxFormPixels.
            const double px = LeadingNumber(v);
            return float(std::clamp(px, 1.0, double(kMaxFormPixels)));
        };
        bool changed = false;
        if (r.Has(Key("width"))) {
            m_page.formWidth = side(r.Text(Key("width"))) * kTwipsPerPixel;
            changed = true;
        }
        if (r.Has(Key("height"))) {
            m_page.formHeight = side(r.Text(Key("height"))) * kTwipsPerPixel;
            changed = true;
        }
        if (changed)
            m_host.CanvasResized();
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("LoadForm"), e);
    }
}

void PageSectionReaders::LoadBackground(const QString& theData)
{
    try {
        MenuPage& p = m_page;
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
        const FieldReader r(rec, QStringLiteral("LoadBackground"));
        p.BackgroundFill = mdlRaredo::LoadFillInfo(rec);
        // A check box holds 0, 1 or 2 (greyed).
        auto box = [&r](const char* key) {
            qint64 v = 0;
            return r.ReadWhole(Key(key), 0, 2, v) ? int(v) : 0;
        };
        p.chkRoundCorners = box("round corners");
        p.chkBackgroundAreaColor = box("fill back area");
        r.Whole(Key("fill back area color"), p.backAreaColor);
        m_host.BackAreaChanged();
        const QString cache = CacheFile(QStringLiteral("Background.cache.png"));
        if (!cache.isEmpty())
            p.leadJustBackground.LoadImageFile(cache, 32, 0, 1);
        p.NeedToCreateBackground = true;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("LoadBackground"), e);
    }
}

// Answers from the list of cache files when one is set, asking by upper-cased name so that letter
// case does not matter, and otherwise looks in the working folder. An empty text means that there
// is no such cache.
QString PageSectionReaders::CacheFile(const QString& name) const
{
    if (m_cacheFiles)
        return m_cacheFiles->value(name.toUpper());
    const QString file = MenuPage::WorkingFolder() + name;
    return Exists(file) ? file : QString();
}

// Loads an object's saved rendering in place of drawing it. False sends the caller to the host's
// drawing methods: the preference is off, the composed picture is absent, or there is no control
// to load into. No cache file has been decoded by then, so the caller can draw from the start.
bool PageSectionReaders::QuickLoad(FrontPageItemType kind, int n)
{
    if (!Preferences.ImageQuickLoad)
        return false;
    const QString composedFile = CacheFile(ComposedCacheName(kind, n));
    cv::ImageControl* composed = m_page.Composed(kind, n);
    cv::ImageControl* layers = m_page.LayersAsPainted(kind, n);
    if (!composed || !layers || composedFile.isEmpty())
        return false;
    composed->LoadImageFile(composedFile, 32, 0, 1);
    // The base layer is decoded now, for the paint; the others are read
    // now, as the open removes the cache files, and decoded when needed.
    QList<MenuPage::DeferredLayer> deferred;
    // Absent layers are passed over. With files 0, 1 and 3 present, 0 is decoded at once while 1
    // and 3 are kept as undecoded bytes together with their layer numbers.
    for (int i = 0; i <= kLastCachedLayer; ++i) {
        const QString layerFile = CacheFile(LayerCacheName(kind, n, i));
        if (layerFile.isEmpty())
            continue;
        // While the control has no layer the file is decoded now. One that fails to decode is
        // dropped, and the next file found is tried as base.
        if (layers->LayerCount() == 0) {
            cv::ImageControl work;
            if (work.LoadImageFile(layerFile, 32, 0, 1) == cv::ImgSuccess)
                layers->InsertLayer(0, work.ImageHandle());
            continue;
        }
        // What loading the file would refuse before decoding it is left
        // out now, as it was.
        QFile f(layerFile);
        if (!QFileInfo(layerFile).isFile() || !f.open(QIODevice::ReadOnly))
            continue;
        deferred.append(MenuPage::DeferredLayer {i, layerFile, f.readAll()});
    }
    m_page.DeferLayers(kind, n, std::move(deferred));
    return true;
}

// Works in the order slot, record, bitmap, stacking. Without its picture file the object still
// keeps its control, record and place in the paint order; just the bitmap steps are left out.
void PageSectionReaders::LoadPic(const QString& theData)
{
    try {
        MenuPage& p = m_page;
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
        const FieldReader r(rec, QStringLiteral("LoadPic"));
        // Read before the slot is claimed: a disc label takes no buttons and so none of their
        // parts, and leaving here keeps the slot free.
        const bool partOfButton = mdlFileFormat::ParseBool(r.Text(Key("part of button")));
        if (p.DesignerMode == ModeDiscLabel && partOfButton)
            return;
        const int n = ObjectIndex(r);
        CanvasControl& box = p.LoadControl(ItemPicture, n);
        mdlRaredo::LoadPositionInfo(rec, box);

        PictureInfo& pic = p.FrontPagePictures[n];
        pic.keepProportional = mdlFileFormat::ParseBool(r.Text(Key("keep proportional when resizing")));
        pic.partOfButton = partOfButton;
        pic.edge = mdlFileFormat::ParseBool(r.Text(Key("edge")));
        pic.border = mdlRaredo::LoadBorderInfo(rec);
        pic.specialEffects = mdlRaredo::LoadSpecialEffectInfo(rec);
        pic.rotate = mdlRaredo::LoadRotateInfo(rec);

        // A part of a button stays out of the object list; its button refers to it by the number
        // that LoadButton reads.
        if (!partOfButton)
            p.PaintObjectsOrder.append(ObjectRef{ItemPicture, n});

        const QString file = MenuPage::WorkingFolder() + QStringLiteral("picture") + QString::number(n) + QStringLiteral(".jpg");
        if (Exists(file)) {
            p.LoadBitmaps(ItemPicture, n);
            p.leadPictureTag[n] = file;
            pic.hasAlpha = Exists(MenuPage::WorkingFolder() + QStringLiteral("picture") + QString::number(n)
                + QStringLiteral(".alpha.jpg"));
            m_host.ReadPictureInfo(file, *p.leadPicture[n]);
            if (!QuickLoad(ItemPicture, n)) {
                m_host.LoadPictureAtCorrectSize(n);
                m_host.ApplyPictureEffects(n);
            }
        }
        // Counts up with the objects read, so one later in the file gets a higher z than an
        // earlier one, whatever their slot numbers.
        p.HighestZ += 1;
        box.z = p.HighestZ;
        if (!partOfButton)
            p.LastSelectedPicture = n;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("LoadPic"), e);
    }
}

void PageSectionReaders::LoadShapeFromFile(const QString& theData)
{
    try {
        MenuPage& p = m_page;
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
        const FieldReader r(rec, QStringLiteral("LoadShapeFromFile"));
        const bool partOfButton = mdlFileFormat::ParseBool(r.Text(Key("part of button")));
        if (p.DesignerMode == ModeDiscLabel && partOfButton)
            return;
        const int n = ObjectIndex(r);
        CanvasControl& box = p.LoadControl(ItemShape, n);
        p.LoadBitmaps(ItemShape, n);
        mdlRaredo::LoadPositionInfo(rec, box);

        ShapeInfo& shape = p.FrontPageShapes[n];
        r.Whole(Key("shape"), shape.shape);
        shape.border = mdlRaredo::LoadBorderInfo(rec);
        shape.fill = mdlRaredo::LoadFillInfo(rec);
        shape.specialEffects = mdlRaredo::LoadSpecialEffectInfo(rec);
        shape.rotate = mdlRaredo::LoadRotateInfo(rec);
        shape.partOfButton = partOfButton;

        if (!partOfButton)
            p.PaintObjectsOrder.append(ObjectRef{ItemShape, n});
        p.HighestZ += 1;
        box.z = p.HighestZ;

        // The record has to be complete by now, because DrawShape is given just the slot number
        // and has to find the rest in the page.
        if (QuickLoad(ItemShape, n))
            p.leadShape[n]->SetLayerIndex(0);
        else
            m_host.DrawShape(n);
        if (!partOfButton)
            p.LastSelectedShape = n;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("LoadShapeFromFile"), e);
    }
}

void PageSectionReaders::LoadText(const QString& theData)
{
    // Every step reports its own failure and the next one runs; without its
    // control the object cannot go on at all.
    MenuPage& p = m_page;
    const QString name = QStringLiteral("LoadText");
    const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
    const FieldReader r(rec, name);
    // Runs one step, reports an exception under the reader's name and tells whether the step came
    // through. A failed step leaves its part of the record as it was.
    auto step = [&name](auto&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            ReportFailure(name, e);
            return false;
        }
    };
    const bool partOfButton = mdlFileFormat::ParseBool(r.Text(Key("part of button")));
    if (p.DesignerMode == ModeDiscLabel && partOfButton)
        return;
    // If the slot number is refused, n is still 0; the early return below then keeps slot 0 from
    // being overwritten.
    int n = 0;
    const bool loaded = step([&] {
        n = ObjectIndex(r);
        p.LoadControl(ItemText, n);
        p.LoadBitmaps(ItemText, n);
    });
    if (!loaded)
        return;
    TextObjectInfo& t = p.FrontPageTexts[n];
    CanvasControl& box = p.imgText[n];
    step([&] { t.fill = mdlRaredo::LoadFillInfo(rec); });
    step([&] { t.specialEffects = mdlRaredo::LoadSpecialEffectInfo(rec); });
    step([&] { t.text = mdlRaredo::LoadTextInfo(rec, p.MissingFonts); });
    step([&] { t.rotate = mdlRaredo::LoadRotateInfo(rec); });
    step([&] { mdlRaredo::LoadPositionInfo(rec, box); });
    t.partOfButton = partOfButton;
    if (!partOfButton) {
        p.PaintObjectsOrder.append(ObjectRef{ItemText, n});
        p.LastSelectedText = n;
    }
    // Gives the box its width, which the alignment step below measures from, so the two cannot
    // change places.
    step([&] {
        if (!QuickLoad(ItemText, n))
            m_host.LoadTextNew(n);
    });
    step([&] {
        // Keeps a centred or right-aligned text's middle or right edge where
        // it was saved, whatever width it rendered to.
        qint64 originX = 0;
        if (!r.ReadWhole(Key("originX"), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), originX)
            || originX == 0)
            return;
        // The origin is in pixels, the box in twips. With an origin of 200 pixels and a rendered
        // width of 80 pixels, centred text starts at 160 and right-aligned text at 120;
        // left-aligned text is not moved.
        const float anchor = float(originX) * kTwipsPerPixel;
        if (t.text.align == AlignCentre)
            box.left = anchor - box.width / 2;
        else if (t.text.align == AlignRight)
            box.left = anchor - box.width;
    });
}

void PageSectionReaders::LoadButton(const QString& theData)
{
    try {
        MenuPage& p = m_page;
        if (p.DesignerMode == ModeDiscLabel)
            return;
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theData);
        const FieldReader r(rec, QStringLiteral("LoadButton"));
        const int x = ObjectIndex(r);
        CanvasControl& box = p.LoadControl(ItemButton, x);
        p.PaintButtonsOrder.append(x);
        mdlRaredo::LoadPositionInfo(rec, box);

        ButtonInfo& b = p.FrontPageButtons[x];
        b.rotate = mdlRaredo::LoadRotateInfo(rec);
        r.Whole(Key("function"), b.function);
        b.functionInfo = r.Text(Key("function info"));
        b.functionInfoCaption = r.Text(Key("function info caption"));
        b.tooltip = r.Text(Key("tooltip"));
        // The remote control's keys 1 to 9, 0 for none: held to that range.
        b.dvdMovieNumber = quint8(std::clamp(RoundHalfEven(LeadingNumber(r.Text(Key("dvd movie number"), QStringLiteral("0")))), 0.0, 9.0));

        // "Home" becomes " Home ", with a blank on both sides; an empty or blank tooltip stays as
        // it is.
        box.toolTip = b.tooltip.trimmed().isEmpty() ? b.tooltip : QLatin1Char(' ') + b.tooltip + QLatin1Char(' ');
        // Must follow the function fields, which it reads back from the slot; it may replace the
        // caption just loaded.
        VerifyButtonFunction(x);

        r.Whole(Key("style"), b.style);
        // Numbers of the objects that make up the button, -1 meaning no picture or shape. They are
        // stored without looking the objects up, so a part need not be loaded before its button.
        r.Whole(Key("picture"), b.picture);
        r.Whole(Key("shape"), b.shape);
        r.Whole(Key("text"), b.text);
        r.Single(Key("text center x"), b.textCenterX);
        r.Single(Key("text center y"), b.textCenterY);
        p.LastSelectedButton = x;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("LoadButton"), e);
    }
}

// Text that fails to parse counts as not belonging to a button, and nothing is reported.
bool PageSectionReaders::IsObjectPartOfButton(const QString& theObject)
{
    try {
        const ParsedRecord rec = mdlFileFormat::ParseRecord(theObject);
        return mdlFileFormat::ParseBool(mdlFileFormat::GetField(rec, QStringLiteral("part of button"), QString()));
    } catch (...) {
        return false;
    }
}

// Looks up the button's target in the project and brings the stored caption up to date. Folders,
// single items and DVD movies are checked; other functions pass untested. A target that is gone
// leads to a message, but the button keeps it.
void PageSectionReaders::VerifyButtonFunction(int x)
{
    MenuPage& p = m_page;
    // While a page is being copied, messages and error reports are held back; captions are still
    // updated.
    auto tell = [&p](const QString& text) {
        if (!p.CopyingPage)
            cv::ShowMessage(text, cv::PromptIcon::Information, QStringLiteral("Button Function"));
    };
    try {
        MenuPage::CheckIndex(x);
        ButtonInfo& b = p.FrontPageButtons[x];
        const QString caption = b.functionInfoCaption;
        if (b.function == FunctionFolder) {
            // Only a folder key names a folder of the project.
            QString t;
            if (cv::fs::IsFolderKey(b.functionInfo))
                t = mdlFileFormat::GetField(mdlRaredo::GetFolderObject(b.functionInfo), QStringLiteral("title"), QString());
            // An empty title means that the folder was not found, and with a caption "Trips" that
            // brings the message. A title "Trips 2" silently replaces the caption "Trips". With
            // both empty nothing happens.
            if (t.isEmpty() && !caption.isEmpty())
                tell(QStringLiteral("It appears that a button's function was set to launch the folder \"") + caption
                    + QStringLiteral("\".  This folder can no longer be found.  Check your button functions."));
            else if (t != caption)
                b.functionInfoCaption = t;
            return;
        }
        if (b.function == FunctionSingleItem || b.function == FunctionDvdMovie) {
            // Raised and caught within this method, so the user gets the error report with its
            // hint about button functions.
            if (!b.functionInfo.contains(QLatin1Char('\\')))
                throw cv::RaisedError(1, QString(), QStringLiteral("No file found."));
            const QString folder = mdlKNVL::TextBefore(b.functionInfo, QStringLiteral("\\"));
            const QString file = mdlKNVL::TextAfter(b.functionInfo, QStringLiteral("\\"));
            const QString message = QStringLiteral("It appears that a button's function was set to launch \"") + caption
                + QStringLiteral("\".  This file can no longer be found.  Check your button functions.");
            // A FILES folder of this project and a bare file name in it; any other target is not found.
            const bool valid = cv::fs::IsFolderKey(folder) && cv::fs::IsBareName(file);
            // Put together before the test but used just when both parts are valid, as "valid" is
            // asked first below.
            const QString path = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject) + folder
                + QLatin1Char('/') + file;
            if (valid && Exists(path)) {
                const QString t = mdlFileFormat::GetField(mdlRaredo::GetFilesObject(folder, file, false),
                    QStringLiteral("title"), QString());
                if (t.isEmpty() && !caption.isEmpty())
                    tell(message);
                else if (t != caption)
                    b.functionInfoCaption = t;
            } else if (!caption.isEmpty()) {
                tell(message);
            }
        }
    } catch (const cv::RaisedError& e) {
        if (!p.CopyingPage)
            cv::ReportError(QStringLiteral("VerifyButtonFunction"), int(e.number()), e.description(),
                QStringLiteral("Please verify that your buttons have correct functions."));
    } catch (const std::exception& e) {
        if (!p.CopyingPage)
            cv::ReportError(QStringLiteral("VerifyButtonFunction"), cv::ErrInvalidProcedureCall,
                QString::fromUtf8(e.what()), QStringLiteral("Please verify that your buttons have correct functions."));
    }
}

// Unloads in two passes: the host deletes the loaded objects, then leftovers are unloaded
// directly. Buttons go before the texts, shapes and pictures they refer to, and the paint lists
// are emptied before both, so they do not name slots being unloaded.
void PageSectionReaders::ClearFrontPage()
{
    MenuPage& p = m_page;
    p.PaintObjectsOrder.clear();
    p.PaintButtonsOrder.clear();
    for (const FrontPageItemType kind : {ItemButton, ItemText, ItemShape, ItemPicture}) {
        for (int i = 0; i < kObjectSlots; ++i) {
            if (p.IsLoaded(kind, i))
                m_host.DeleteObject(kind, i);
        }
    }
    // Whatever the host left loaded goes too, so the next page finds every slot free.
    for (const FrontPageItemType kind : {ItemButton, ItemText, ItemShape, ItemPicture}) {
        // HasBitmaps also catches a slot whose control is gone while its bitmaps remain.
        for (int i = 0; i < kObjectSlots; ++i) {
            if (p.IsLoaded(kind, i) || p.HasBitmaps(kind, i))
                p.UnloadObject(kind, i);
        }
    }
    // Selection, detail bar and object list are refreshed last, once the slots have been unloaded.
    m_host.SelectNothing();
    m_host.ShowDetailBar(ItemBackground, false);
    m_host.PopulateObjectList();
}

} // namespace cv::menu
