/*
 * Builds the text of the page file section by section: form, background, the objects in paint
 * order, then each button followed by its text and its picture or shape. A section joins the
 * result only once it is complete, and a failing one is reported while the rest goes on. Along the
 * way StaleFiles collects the image files the page does not use, and with quick loading on,
 * bitmaps are saved as cache files. Asked for the text alone, the writer returns it and writes no
 * file.
 */
#include "PageWriter.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageStatus.h"
#include "PageValues.h"
#include "RaisedError.h"
#include "TextCodec.h"
#include "clsStringBuilder.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoPageRecords.h"
#include "mdlSettings.h"
#include "ProjectState.h"

#include <exception>

namespace cv::menu {

namespace {

QString WorkingFolder()
{
    return MenuPage::WorkingFolder();
}

// Runs one step of the writer; its failure is logged and the writer goes on.
template<typename F> void Step(F&& f)
{
    // RaisedError is caught first so that its own number and description reach the report.
    // Exceptions not derived from either type pass through to the caller.
    try {
        f();
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("SaveFrontPageKNVL"), int(e.number()), e.description(), QString(),
            e.number() == kErrNoSuchElement);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("SaveFrontPageKNVL"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

void SavePng(cv::ImageControl& control, const QString& path, int bits)
{
    const int status = control.SaveImageFile(path, cv::ImgFormatPng, bits, 1);
    if (status != cv::ImgSuccess)
        throw cv::RaisedError(status, QStringLiteral("SaveFrontPageKNVL"), cv::ImageStatusText(status) + QStringLiteral(": ") + path);
}

// SaveKNVLObject turns other kinds away before it saves caches, so the default stands for texts.
QString CacheStem(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return QStringLiteral("Picture");
    case ItemShape:
        return QStringLiteral("Shape");
    default:
        return QStringLiteral("Text");
    }
}

} // namespace

PageWriter::PageWriter(MenuPage& page) : m_page(page) { }

// The result is empty unless the text was asked for, whether or not the file could be written; a
// failed save shows only in the report. StaleFiles is rebuilt in both modes.
QString PageWriter::SaveFrontPageKNVL(const QString& theFilename, bool justReturnText)
{
    MenuPage& p = m_page;
    p.StaleFiles = QStringLiteral("~!~");
    mdlFileFormat::ResetDepth();
    clsStringBuilder text;
    const bool quickLoad = Preferences.ImageQuickLoad;

    Step([&] {
        QString s = mdlFileFormat::BeginObject(QStringLiteral("Form"));
        // The form size is held in twips and stored in pixels: 9600 / 15 writes 640.
        s += PageField("width", p.formWidth / kTwipsPerPixel);
        s += PageField("height", p.formHeight / kTwipsPerPixel);
        s += mdlFileFormat::EndObject(QStringLiteral("Form"));
        text.Add(s);
    });

    if (!justReturnText) {
        // Old caches go even when quick loading is off, because a later load could otherwise take
        // them for the current look of the objects.
        Step([&] { mdlKNVL::DeleteFiles(WorkingFolder(), QStringLiteral("*.cache.png")); });
        if (quickLoad) {
            Step([&] {
                if (p.leadJustBackground.HasImage())
                    SavePng(p.leadJustBackground, WorkingFolder() + QStringLiteral("Background.cache.png"), 24);
            });
        }
    }

    Step([&] {
        QString s = mdlFileFormat::BeginObject(QStringLiteral("Background"));
        s += mdlRaredo::WriteFillInfo(p.BackgroundFill);
        s += PageField("fill back area", qint64(p.chkBackgroundAreaColor));
        s += PageField("fill back area color", qint64(p.backAreaColor));
        s += PageField("round corners", qint64(p.chkRoundCorners));
        s += mdlFileFormat::EndObject(QStringLiteral("Background"));
        text.Add(s);
        // Without an image fill the page does not need background.jpg, so a template leaves it
        // out.
        if (p.BackgroundFill.fillType != FillImage)
            p.StaleFiles += QStringLiteral("~!~background.jpg");
    });

    // A copy: a failing cache step must not change what is being walked.
    const QList<ObjectRef> objects = p.PaintObjectsOrder;
    for (const ObjectRef& o : objects)
        Step([&] { text.Add(SaveKNVLObject(o, justReturnText)); });

    // Copied for the same reason as the object order above.
    const QList<int> buttons = p.PaintButtonsOrder;
    for (const int b : buttons) {
        Step([&] {
            // Looked up before BeginObject, so a missing control ends the step with no section
            // opened.
            const CanvasControl& c = p.Control(ItemButton, b);
            const ButtonInfo& r = p.FrontPageButtons[b];
            QString s = mdlFileFormat::BeginObject(QStringLiteral("Button"));
            s += PageField("zorder", qint64(b));
            s += mdlRaredo::WritePositionInfo(c);
            s += mdlRaredo::WriteRotateInfo(r.rotate);
            s += PageField("function", qint64(r.function));
            s += PageField("function info", r.functionInfo);
            s += PageField("function info caption", r.functionInfoCaption);
            s += PageField("style", qint64(r.style));
            s += PageField("tooltip", r.tooltip);
            s += PageField("dvd movie number", qint64(r.dvdMovieNumber));
            // Only the part the style calls for is referenced: a StyleShape button whose record
            // holds shape 4 and picture 7 writes shape 4 and picture -1.
            s += PageField("shape", qint64(r.style == StyleShape ? r.shape : -1));
            s += PageField("picture", qint64(r.style == StyleImage ? r.picture : -1));
            // The unused part's images become stale, for picture 7 picture7.jpg,
            // picture7.alpha.jpg and picture7.edge.jpg. A button of neither style gives up its
            // picture's files and its shape's file.
            if (r.style != StyleImage) {
                const QString n = QString::number(r.picture);
                p.StaleFiles += QStringLiteral("~!~picture") + n + QStringLiteral(".jpg~!~picture") + n
                    + QStringLiteral(".alpha.jpg~!~picture") + n + QStringLiteral(".edge.jpg");
            }
            if (r.style != StyleShape)
                p.StaleFiles += QStringLiteral("~!~shape") + QString::number(r.shape) + QStringLiteral(".jpg");
            s += PageField("text", qint64(r.text));
            s += PageField("text center x", r.textCenterX);
            s += PageField("text center y", r.textCenterY);
            s += mdlFileFormat::EndObject(QStringLiteral("Button"));
            text.Add(s);
        });
        // Without a control no button section was written above, so its parts are left out as
        // well.
        if (!p.IsLoaded(ItemButton, b))
            continue;
        const ButtonInfo r = p.FrontPageButtons[b];
        Step([&] { text.Add(SaveKNVLObject(ObjectRef{ItemText, r.text}, justReturnText)); });
        if (r.style == StyleImage && r.picture >= 0)
            Step([&] { text.Add(SaveKNVLObject(ObjectRef{ItemPicture, r.picture}, justReturnText)); });
        if (r.style == StyleShape && r.shape >= 0)
            Step([&] { text.Add(SaveKNVLObject(ObjectRef{ItemShape, r.shape}, justReturnText)); });
    }

    const QString all = text.GetContent();
    if (justReturnText)
        return all;

    // The target is replaced only after all sections were tried; a name that does not resolve
    // raises before anything is written.
    Step([&] {
        const QString target = cv::fs::ResolvePath(theFilename);
        if (target.isEmpty())
            throw cv::RaisedError(cv::ErrPathNotFound, QStringLiteral("SaveFrontPageKNVL"),
                cv::fs::ErrorDescription(cv::ErrPathNotFound) + QStringLiteral(": ") + theFilename);
        if (cv::fs::IsFile(target))
            mdlKNVL::ClearReadOnly(target);
        // Exactly as built: the last closing line already ends the text.
        const cv::WriteResult w = cv::ReplaceFileContents(target, cv::TextCodec::EncodeStored(all));
        if (!w.ok)
            throw cv::RaisedError(w.errorNumber, QStringLiteral("SaveFrontPageKNVL"), w.message + QStringLiteral(": ") + theFilename);
    });
    // Names were added with a leading separator only. This closes the last one, since the search
    // in PageTemplates expects a separator on both sides.
    p.StaleFiles += QStringLiteral("~!~");
    return QString();
}

// Builds the section of one picture, shape or text, and on the way marks its unused image files
// stale and saves its caches. Other kinds, buttons included, give an empty text.
QString PageWriter::SaveKNVLObject(ObjectRef object, bool justReturnText)
{
    MenuPage& p = m_page;
    const int n = object.index;
    if (object.kind != ItemPicture && object.kind != ItemShape && object.kind != ItemText)
        return QString();
    // Checked before anything is written, so a missing control costs its
    // section only and the nesting of the rest stays right.
    const CanvasControl& h = p.Control(object.kind, n);
    QString s;
    switch (object.kind) {
    case ItemPicture: {
        const PictureInfo& r = p.FrontPagePictures[n];
        s = mdlFileFormat::BeginObject(QStringLiteral("Picture"));
        s += PageField("zorder", qint64(n));
        s += mdlRaredo::WritePositionInfo(h);
        s += mdlRaredo::WriteBorderInfo(r.border);
        s += mdlRaredo::WriteRotateInfo(r.rotate);
        s += mdlRaredo::WriteSpecialEffectInfo(r.specialEffects);
        s += PageField("keep proportional when resizing", r.keepProportional);
        s += PageField("part of button", r.partOfButton);
        s += PageField("edge", r.edge);
        s += mdlFileFormat::EndObject(QStringLiteral("Picture"));
        // The edge image counts as used only while the record's edge flag is set.
        if (!r.edge)
            p.StaleFiles += QStringLiteral("~!~picture") + QString::number(n) + QStringLiteral(".edge.jpg");
        break;
    }
    case ItemShape: {
        const ShapeInfo& r = p.FrontPageShapes[n];
        s = mdlFileFormat::BeginObject(QStringLiteral("Shape"));
        s += PageField("zorder", qint64(n));
        s += mdlRaredo::WritePositionInfo(h);
        s += mdlRaredo::WriteBorderInfo(r.border);
        s += mdlRaredo::WriteRotateInfo(r.rotate);
        s += mdlRaredo::WriteSpecialEffectInfo(r.specialEffects);
        s += mdlRaredo::WriteFillInfo(r.fill);
        s += PageField("shape", qint64(r.shape));
        s += PageField("part of button", r.partOfButton);
        s += mdlFileFormat::EndObject(QStringLiteral("Shape"));
        if (r.fill.fillType != FillImage)
            p.StaleFiles += QStringLiteral("~!~shape") + QString::number(n) + QStringLiteral(".jpg");
        break;
    }
    default: {
        const TextObjectInfo& r = p.FrontPageTexts[n];
        s = mdlFileFormat::BeginObject(QStringLiteral("Text Object"));
        s += PageField("zorder", qint64(n));
        s += mdlRaredo::WritePositionInfo(h);
        // Centred and right-aligned texts also store their anchor in pixels: with left 1500 and
        // width 3000 the centre is 3000 / 15 = 200 and the right edge 4500 / 15 = 300. Other
        // alignments write no originX.
        if (r.text.align == AlignCentre)
            s += PageField("originX", (h.left + h.width / 2) / kTwipsPerPixel);
        else if (r.text.align == AlignRight)
            s += PageField("originX", (h.left + h.width) / kTwipsPerPixel);
        s += mdlRaredo::WriteSpecialEffectInfo(r.specialEffects);
        s += mdlRaredo::WriteRotateInfo(r.rotate);
        s += mdlRaredo::WriteTextInfo(r.text);
        s += PageField("part of button", r.partOfButton);
        s += mdlFileFormat::EndObject(QStringLiteral("Text Object"));
        break;
    }
    }
    // A step of its own inside the caller's step: a cache that cannot be written must not cost the
    // section text built above.
    if (!justReturnText && Preferences.ImageQuickLoad)
        Step([&] { SaveObjectCaches(object); });
    return s;
}

// Picture 3 gives PictureCO3.cache.png for the composed bitmap and Picture3.0.cache.png,
// Picture3.1.cache.png and so on for its layers. The shared ending is what SaveFrontPageKNVL
// deletes by, so a new cache name must keep it.
void PageWriter::SaveObjectCaches(ObjectRef object)
{
    const QString stem = WorkingFolder() + CacheStem(object.kind) + QString::number(object.index);
    cv::ImageControl* composed = m_page.Composed(object.kind, object.index);
    cv::ImageControl* layers = m_page.Layers(object.kind, object.index);
    // Not wrapped in a step here: when this save fails, the exception skips the layers too, which
    // quick loading does not use without the composed bitmap.
    if (composed && composed->HasImage())
        SavePng(*composed, WorkingFolder() + CacheStem(object.kind) + QStringLiteral("CO")
                + QString::number(object.index) + QStringLiteral(".cache.png"), 32);
    if (!layers)
        return;
    for (int i = 0; i < layers->LayerCount(); ++i) {
        layers->SetLayerIndex(i);
        // One step per layer, so a failing layer neither stops the others nor skips the reset of
        // the layer index below.
        Step([&] { SavePng(*layers, stem + QLatin1Char('.') + QString::number(i) + QStringLiteral(".cache.png"), 32); });
    }
    layers->SetLayerIndex(0);
}

} // namespace cv::menu
