/*
 * Takes text snapshots of the menu page and steps the live page back to an earlier one.
 * SaveInUndoStep must run before a working file is overwritten, because it moves the old copy to a
 * folder numbered by the current snapshot count. mnuUndo_Click records the live file listing,
 * moves those copies back, has UndoToThisState apply the snapshot section by section through
 * ApplySection, and only then drops the newest snapshot. ApplySection compares sections with the
 * live records to avoid needless rendering, and an exception there falls back to RebuildWholePage.
 * The steps share the snapshot count and m_currentFileData, so their order matters.
 */
#include "UndoHistory.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "PageValues.h"
#include "PageWriter.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlSettings.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <exception>

namespace cv::menu {

namespace {

QString Key(const char* key)
{
    return QLatin1String(key);
}

// file name -> "size|date" of a listing "name|size|date*...".
mdlRaredo::FileListing ParseListing(const QString& listing)
{
    // An entry without exactly three parts is passed over, and the first of two equal names wins.
    // "a.jpg|2048|d" becomes the key "a.jpg" with the value "2048|d", so a change of either size
    // or date makes the values differ.
    mdlRaredo::FileListing out;
    if (listing.isEmpty())
        return out;
    for (const QString& entry : listing.split(QLatin1Char('*'))) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.size() == 3 && !out.contains(parts[0]))
            out.insert(parts[0], parts[1] + QLatin1Char('|') + parts[2]);
    }
    return out;
}

// The comparison is case-sensitive after trimming: " True " counts as true, while "true", "1" and
// an empty text count as false.
bool IsTrue(const QString& text)
{
    return text.trimmed() == QLatin1String("True");
}

const char* ControlName(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return "imgPicture";
    case ItemShape:
        return "imgShape";
    case ItemText:
        return "imgText";
    default:
        return "imgButton";
    }
}

// Builds the key by which UndoToThisState tracks objects that were live before the step: shape 4
// gives "imgShape~4". That method splits the key again at "~", so both ends must keep the same
// names and separator.
QString BeforeEntry(FrontPageItemType kind, int index)
{
    return QLatin1String(ControlName(kind)) + QLatin1Char('~') + QString::number(index);
}

// An element that does not exist: the step is skipped and the rebuild goes on.
bool IsMissingElement(const std::exception& e)
{
    const auto* r = dynamic_cast<const cv::RaisedError*>(&e);
    return r && (r->number() == kErrNoSuchElement || r->number() == kErrSubscript);
}

// Runs one step and swallows only the two missing-element errors. Any other exception is thrown on
// unchanged, so it still reaches the catch in UndoToThisState that starts the full rebuild.
template<class F> void SkipMissing(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (!IsMissingElement(e))
            throw;
    }
}

// Recreated objects are rendered: cache files of the last save may show
// an older look than the snapshot's.
struct NoQuickLoad {
    // The setting is saved on construction and put back by the destructor, so the user's choice
    // returns even when the rebuild ends with an exception.
    NoQuickLoad() : saved(Preferences.ImageQuickLoad) { Preferences.ImageQuickLoad = false; }
    ~NoQuickLoad() { Preferences.ImageQuickLoad = saved; }
    bool saved;
};

} // namespace

UndoHistory::UndoHistory(MenuPage& page, PageHost& host) : m_page(page), m_host(host), m_readers(page, host) { }

QString UndoHistory::UndoStore()
{
    return MenuPage::WorkingFolder() + QStringLiteral("Undo/");
}

// The oldest snapshot is the state to return to and can't itself be undone, so three snapshots
// read "Undo (2 levels)". The lower bound of 0 keeps an empty history from showing -1.
void UndoHistory::UpdateMenu()
{
    MenuEnabled = PaintUndo.size() > 1;
    MenuCaption = QStringLiteral("Undo (%1 levels)").arg(std::max<qsizetype>(PaintUndo.size() - 1, 0));
    if (menuChanged)
        menuChanged();
}

void UndoHistory::SaveUndoPoint()
{
    if (m_page.LoadingFrontPage)
        return;
    // The number isn't lowered by an undo, so a key isn't used twice between resets: after ID1,
    // ID2 and ID3, undoing drops ID3 and the next snapshot becomes ID4.
    ++undoID;
    QString working = MenuPage::WorkingFolder();
    if (working.endsWith(QLatin1Char('/')))
        working.chop(1);
    mdlFileFormat::ResetDepth();
    // The listing and the row are written as plain fields ahead of the page's sections.
    // UndoToThisState reads them back by these same keys, so a key changed here must be changed
    // there too.
    QString s = mdlFileFormat::FieldLine(Key("fileData"), mdlFileFormat::GetFolderSignature(working));
    s += mdlFileFormat::FieldLine(Key("selectedRowInObjectList"), QString::number(objectListRow ? objectListRow() : 0));
    // The page is asked for as text only, so taking a snapshot neither writes nor deletes a
    // working file and the listing taken just above still holds.
    s += PageWriter(m_page).SaveFrontPageKNVL(QString(), true);
    PaintUndo.append(s);
    PaintUndoKeys.append(QStringLiteral("ID") + QString::number(undoID));
    UpdateMenu();
}

// A file that doesn't exist yet is ignored, as there is no old content to keep. Its absence from
// the snapshot's listing is enough for UndoToThisState to delete it later.
void UndoHistory::SaveInUndoStep(const QString& theFilename)
{
    const QString file = MenuPage::WorkingFolder() + theFilename;
    if (!mdlKNVL::FileExists(file))
        return;
    // The level is the number of snapshots before the change is recorded. With two snapshots the
    // file goes to "Undo/2/"; the change then adds the third, and undoing it restores level 3 - 1
    // = 2.
    const QString level = UndoStore() + QString::number(PaintUndo.size()) + QLatin1Char('/');
    if (!QDir().mkpath(level))
        return;
    // Keeps only the part after the last slash. Without a slash lastIndexOf gives -1, so the cut
    // starts at 0 and the whole name stays.
    const QString name = theFilename.mid(theFilename.lastIndexOf(QLatin1Char('/')) + 1);
    // A later change of the same state replaces what an undone one left.
    QFile::remove(level + name);
    // QFile::rename doesn't overwrite an existing target, which is why a file of that name has to
    // be removed from the level first.
    QFile::rename(file, level + name);
}

// Moves the files of one level back into the working folder, as a whole or not at all. A level
// without a folder means the change touched no existing file, and that counts as success. The
// level folder is removed only after the last file has been moved.
bool UndoHistory::RestoreAnyDeletedFiles(qint64 theID)
{
    const QString level = UndoStore() + QString::number(theID);
    if (!QDir(level).exists())
        return true;
    const QString working = MenuPage::WorkingFolder();
    const cv::fs::Listing listing = cv::fs::List(level, QStringLiteral("*"), cv::fs::ListFlag::Files);
    // Each working file of the same name is set aside first, so that a file
    // that cannot be moved back leaves everything as it was.
    struct Done {
        QString name;
        bool setAside = false;
    };
    // Holds only files whose move is complete, together with whether a working file had to make
    // way. rollBack relies on this to know what to reverse.
    QList<Done> done;
    const QString aside = QStringLiteral(".undo-current");
    auto rollBack = [&] {
        // Goes backwards through the finished moves. Each restored file must return to the level
        // first, since the working name has to be free before the set-aside file can take it
        // again.
        for (qsizetype i = done.size() - 1; i >= 0; --i) {
            const QString& n = done[i].name;
            QFile::rename(working + n, level + QLatin1Char('/') + n);
            if (done[i].setAside)
                QFile::rename(level + QLatin1Char('/') + n + aside, working + n);
        }
    };
    for (const cv::fs::Entry& e : listing.entries) {
        // Skips set-aside copies that an earlier attempt left in the level; they aren't files the
        // change had moved there.
        if (e.name.endsWith(aside))
            continue;
        Done d {e.name};
        if (QFile::exists(working + e.name)) {
            // A leftover set-aside copy would block the rename below, as QFile::rename refuses an
            // existing target.
            QFile::remove(level + QLatin1Char('/') + e.name + aside);
            if (!QFile::rename(working + e.name, level + QLatin1Char('/') + e.name + aside)) {
                rollBack();
                cv::ReportError(QStringLiteral("RestoreAnyDeletedFiles"), cv::ErrPermissionDenied,
                    QStringLiteral("Couldn't replace %1.  Is another program using it?").arg(e.name));
                return false;
            }
            d.setAside = true;
        }
        if (!QFile::rename(level + QLatin1Char('/') + e.name, working + e.name)) {
            // This file isn't in the done list yet, so rollBack doesn't know about it and its
            // set-aside copy has to be put back here.
            if (d.setAside)
                QFile::rename(level + QLatin1Char('/') + e.name + aside, working + e.name);
            rollBack();
            cv::ReportError(QStringLiteral("RestoreAnyDeletedFiles"), cv::ErrPermissionDenied,
                QStringLiteral("Couldn't move %1 back into the working folder.").arg(e.name));
            return false;
        }
        done.append(d);
    }
    // Takes the set-aside copies with it: they hold the content of the state being undone, which
    // is no longer wanted once each file is back.
    QDir(level).removeRecursively();
    return true;
}

void UndoHistory::mnuUndo_Click()
{
    // One snapshot is the starting state with nothing before it, so at least two are needed for a
    // step.
    if (PaintUndo.size() <= 1) {
        UpdateMenu();
        return;
    }
    QString working = MenuPage::WorkingFolder();
    if (working.endsWith(QLatin1Char('/')))
        working.chop(1);
    // Must be taken before the files are moved back. FileChanged compares it with the snapshot's
    // listing to find objects drawn from other files; a listing taken afterwards would already
    // show the restored files, and such objects would keep their old look.
    m_currentFileData = ParseListing(mdlFileFormat::GetFolderSignature(working));
    const qsizetype count = PaintUndo.size();
    if (!RestoreAnyDeletedFiles(count - 1)) {
        UpdateMenu();
        return;
    }
    // With three snapshots, level 2 has just been restored and the snapshot at index 1, the second
    // one, is applied. The third stays in the list until the rebuild is over, so files set aside
    // meanwhile go to level 3 and not into one still needed.
    UndoToThisState(PaintUndo.at(count - 2));
    PaintUndo.removeAt(count - 1);
    PaintUndoKeys.removeAt(count - 1);
    // What the rebuild's deletions moved into the dropped state's level can
    // never come back: there is no redo.
    QDir(UndoStore() + QString::number(count)).removeRecursively();
    UpdateMenu();
}

bool UndoHistory::FileChanged(const mdlRaredo::FileListing& snapshotFiles, const QString& name) const
{
    return mdlRaredo::CollectionItemChanged(snapshotFiles, m_currentFileData, name);
}

// Snapshot positions are in pixels and the control's are in twips, so values are scaled before
// comparing. A pure move is applied here and returns false, which spares the object a new
// rendering. An empty text means the section had no position, and the control stays where it is.
bool UndoHistory::UndoPositionIfNecessary(const QString& positionString, CanvasControl& control) const
{
    if (positionString.isEmpty())
        return false;
    const ParsedRecord rec = mdlFileFormat::ParseRecord(positionString);
    auto value = [&](const char* key, float twipsPerPixel) {
        // Rounds to whole twips, since the results are compared with the control's values for
        // exact equality.
        return float(std::nearbyint(LeadingNumber(mdlFileFormat::GetField(rec, Key(key), QString())) * twipsPerPixel));
    };
    const float left = value("left", kTwipsPerPixel), top = value("top", kTwipsPerPixel);
    const float width = value("width", kTwipsPerPixel), height = value("height", kTwipsPerPixel);
    if (control.width != width || control.height != height) {
        control.left = left;
        control.top = top;
        control.width = width;
        control.height = height;
        return true;
    }
    if (control.left != left || control.top != top) {
        control.left = left;
        control.top = top;
    }
    return false;
}

// Pictures, shapes and text objects are redrawn directly. A button first passes its own rectangle
// to the shape or picture that forms its face, redraws that, and then has its remaining parts
// positioned. The button's record must therefore already hold the snapshot's style and part
// numbers.
void UndoHistory::ReloadObject(FrontPageItemType kind, int i)
{
    switch (kind) {
    case ItemPicture:
        m_host.LoadPictureAtCorrectSize(i);
        m_host.ApplyPictureEffects(i);
        break;
    case ItemShape:
        m_host.DrawShape(i);
        break;
    case ItemText:
        m_host.LoadTextNew(i);
        break;
    case ItemButton: {
        const ButtonInfo& b = m_page.FrontPageButtons.at(size_t(i));
        const CanvasControl& c = m_page.Control(ItemButton, i);
        auto place = [&](FrontPageItemType part, int n) {
            CanvasControl& p = m_page.Control(part, n);
            p.left = c.left;
            p.top = c.top;
            p.width = c.width;
            p.height = c.height;
        };
        if (b.style == StyleShape) {
            // The page text puts a button ahead of its parts, so a part may not exist again at
            // this point. It is then skipped, and its own section makes it later.
            SkipMissing([&] {
                place(ItemShape, b.shape);
                m_host.DrawShape(b.shape);
            });
        } else if (b.style == StyleImage) {
            SkipMissing([&] {
                // The result is dropped on purpose: the lookup only makes a missing control end
                // this step before the picture's record is changed.
                m_page.Control(ItemPicture, b.picture);
                PictureInfo& p = m_page.FrontPagePictures.at(size_t(b.picture));
                if (p.rotate.rotate && !b.rotate.rotate)
                    p.rotate.rotate = false;
                place(ItemPicture, b.picture);
                m_host.LoadPictureAtCorrectSize(b.picture);
                m_host.ApplyPictureEffects(b.picture);
            });
        }
        // Stands outside the SkipMissing blocks so that it also runs when the shape or picture was
        // missing.
        m_host.PositionButtonStuff(i, false);
        break;
    }
    default:
        break;
    }
}

// Applies one section of the snapshot to the live page. Form and background settings are compared
// and set directly. An object is looked up by kind and number: a missing one is made by the
// readers, while a live one takes over only what differs and is rendered again if its look depends
// on it. The name is compared without regard to case.
void UndoHistory::ApplySection(
    const QString& name, const QString& body, const mdlRaredo::FileListing& snapshotFiles, QStringList& beforeList)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("OBJECTLIST"))
        return;
    const ParsedRecord sec = mdlFileFormat::ParseRecord(body);
    const FieldReader r(sec, QStringLiteral("UndoToThisState"));
    if (upper == QLatin1String("FORM")) {
        const int w = int(RoundHalfEven(LeadingNumber(r.Text(Key("width"), QStringLiteral("100")))));
        const int h = int(RoundHalfEven(LeadingNumber(r.Text(Key("height"), QStringLiteral("100")))));
        // The section holds the canvas window's outer size; SetSize takes
        // the page's and adds the frame.
        const int outerW = int(std::lround(m_page.formWidth / kTwipsPerPixel));
        const int outerH = int(std::lround(m_page.formHeight / kTwipsPerPixel));
        if (outerW != w || outerH != h)
            m_host.SetSize(w - 2 * kFormFramePixels, h - 2 * kFormFramePixels);
        return;
    }
    if (upper == QLatin1String("BACKGROUND")) {
        const qint32 color
            = qint32(RoundHalfEven(LeadingNumber(r.Text(Key("fill back area color"), QStringLiteral("100")))));
        if (color != m_page.backAreaColor)
            m_page.backAreaColor = color;
        // A missing field counts as "0", but a field that is present and empty leaves the current
        // setting alone.
        const QString round = r.Text(Key("round corners"), QStringLiteral("0"));
        if (!round.isEmpty() && int(LeadingNumber(round)) != m_page.chkRoundCorners)
            m_page.chkRoundCorners = int(LeadingNumber(round));
        const QString area = r.Text(Key("fill back area"), QStringLiteral("0"));
        if (!area.isEmpty() && int(LeadingNumber(area)) != m_page.chkBackgroundAreaColor)
            m_page.chkBackgroundAreaColor = int(LeadingNumber(area));
        m_host.BackAreaChanged();
        const FillInfo fill = mdlRaredo::LoadFillInfo(sec);
        // The fill record can be equal while the image behind it was replaced, so the file is
        // checked as well. Only flags are set here; painting starts in UndoToThisState after the
        // sections have been applied.
        if (!mdlRaredo::SameFillInfo(fill, m_page.BackgroundFill)
            || FileChanged(snapshotFiles, QStringLiteral("background.jpg"))) {
            m_page.BackgroundFill = fill;
            m_page.NeedToLoadBackground = true;
            m_page.NeedToCreateBackground = true;
        }
        return;
    }
    FrontPageItemType kind = ItemNone;
    if (upper == QLatin1String("PICTURE"))
        kind = ItemPicture;
    else if (upper == QLatin1String("TEXT OBJECT"))
        kind = ItemText;
    else if (upper == QLatin1String("BUTTON"))
        kind = ItemButton;
    else if (upper == QLatin1String("SHAPE"))
        kind = ItemShape;
    if (kind == ItemNone) {
        cv::ShowMessage(QStringLiteral("unexpected: ") + name);
        return;
    }
    QString positionString;
    for (qsizetype i = 0; i < sec.ObjectCount; ++i)
        if (sec.ObjectNames[i] == QLatin1String("Position")) {
            positionString = sec.ObjectBodies[i];
            break;
        }
    // The object's slot number is stored under "zorder". Together with the kind it identifies the
    // live object, and it also forms the names of its working files.
    const int index = int(RoundHalfEven(LeadingNumber(r.Text(Key("zorder"), QStringLiteral("0")))));
    const bool exists = m_page.IsLoaded(kind, index);
    // Strikes the object off the list of those present before the step. Whatever is still listed
    // at the end isn't in the snapshot and gets deleted.
    beforeList.removeOne(BeforeEntry(kind, index));
    // A missing object is built by the readers from the raw section and leaves here. The
    // comparisons and the paint-order lines below serve only objects that were already live.
    if (!exists) {
        switch (kind) {
        case ItemPicture:
            m_readers.LoadPic(body);
            break;
        case ItemText:
            m_readers.LoadText(body);
            break;
        case ItemButton:
            m_readers.LoadButton(body);
            break;
        default:
            m_readers.LoadShapeFromFile(body);
            break;
        }
        return;
    }
    bool needsReload = UndoPositionIfNecessary(positionString, m_page.Control(kind, index));
    // Copies a snapshot value into the live record only when it differs, and notes that the object
    // must be rendered again. The caller works out the comparison beforehand, while the live value
    // is still the old one.
    auto take = [&needsReload](auto& live, const auto& snapshot, bool same) {
        if (!same) {
            live = snapshot;
            needsReload = true;
        }
    };
    // Checks the files an object is drawn from. For picture 3 these are "picture3.jpg",
    // "picture3.alpha.jpg" and "picture3.edge.jpg"; one difference is enough, because equal
    // records don't show that a file was replaced.
    auto filesChanged = [&](const QString& stem) {
        for (const char* suffix : {".jpg", ".alpha.jpg", ".edge.jpg"})
            if (FileChanged(snapshotFiles, stem + QString::number(index) + QLatin1String(suffix)))
                return true;
        return false;
    };
    bool partOfButton = false;
    switch (kind) {
    case ItemPicture: {
        PictureInfo& p = m_page.FrontPagePictures[size_t(index)];
        const BorderInfo border = mdlRaredo::LoadBorderInfo(sec);
        take(p.border, border, mdlRaredo::SameBorderInfo(p.border, border));
        const bool edge = IsTrue(r.Text(Key("edge"), QStringLiteral("False")));
        take(p.edge, edge, p.edge == edge);
        const bool keep = IsTrue(r.Text(Key("keep proportional when resizing"), QStringLiteral("True")));
        take(p.keepProportional, keep, p.keepProportional == keep);
        const bool part = IsTrue(r.Text(Key("part of button"), QStringLiteral("False")));
        take(p.partOfButton, part, p.partOfButton == part);
        const RotateInfo rotate = mdlRaredo::LoadRotateInfo(sec);
        take(p.rotate, rotate, mdlRaredo::SameRotateInfo(p.rotate, rotate));
        const SpecialEffectInfo effects = mdlRaredo::LoadSpecialEffectInfo(sec);
        take(p.specialEffects, effects, mdlRaredo::SameSpecialEffectInfo(p.specialEffects, effects));
        if (!needsReload && filesChanged(QStringLiteral("picture")))
            needsReload = true;
        // Taken from the folder and not from the section. The working files are already those of
        // the snapshot, and the flag has to be right before the picture is rendered below.
        p.hasAlpha = mdlKNVL::FileExists(MenuPage::WorkingFolder() + QStringLiteral("picture%1.alpha.jpg").arg(index));
        partOfButton = p.partOfButton;
        break;
    }
    case ItemText: {
        TextObjectInfo& t = m_page.FrontPageTexts[size_t(index)];
        const FillInfo fill = mdlRaredo::LoadFillInfo(sec);
        take(t.fill, fill, mdlRaredo::SameFillInfo(t.fill, fill));
        const RotateInfo rotate = mdlRaredo::LoadRotateInfo(sec);
        take(t.rotate, rotate, mdlRaredo::SameRotateInfo(t.rotate, rotate));
        const SpecialEffectInfo effects = mdlRaredo::LoadSpecialEffectInfo(sec);
        take(t.specialEffects, effects, mdlRaredo::SameSpecialEffectInfo(t.specialEffects, effects));
        const TextInfo text = mdlRaredo::LoadTextInfo(sec, m_page.MissingFonts);
        take(t.text, text, mdlRaredo::SameTextInfo(t.text, text));
        partOfButton = t.partOfButton;
        break;
    }
    case ItemShape: {
        ShapeInfo& s = m_page.FrontPageShapes[size_t(index)];
        const BorderInfo border = mdlRaredo::LoadBorderInfo(sec);
        take(s.border, border, mdlRaredo::SameBorderInfo(s.border, border));
        const FillInfo fill = mdlRaredo::LoadFillInfo(sec);
        take(s.fill, fill, mdlRaredo::SameFillInfo(s.fill, fill));
        const bool part = IsTrue(r.Text(Key("part of button"), QStringLiteral("False")));
        take(s.partOfButton, part, s.partOfButton == part);
        const RotateInfo rotate = mdlRaredo::LoadRotateInfo(sec);
        take(s.rotate, rotate, mdlRaredo::SameRotateInfo(s.rotate, rotate));
        const qint32 code = qint32(RoundHalfEven(LeadingNumber(r.Text(Key("shape"), QStringLiteral("1")))));
        take(s.shape, code, s.shape == code);
        const SpecialEffectInfo effects = mdlRaredo::LoadSpecialEffectInfo(sec);
        take(s.specialEffects, effects, mdlRaredo::SameSpecialEffectInfo(s.specialEffects, effects));
        if (!needsReload && filesChanged(QStringLiteral("shape")))
            needsReload = true;
        partOfButton = s.partOfButton;
        break;
    }
    case ItemButton: {
        ButtonInfo& b = m_page.FrontPageButtons[size_t(index)];
        qint64 v = 0;
        // A number that is missing or outside 0 to 255 becomes 0, so the narrowing to eight bits
        // can't cut a value off.
        if (r.ReadWhole(Key("dvd movie number"), 0, 255, v))
            b.dvdMovieNumber = quint8(v);
        else
            b.dvdMovieNumber = 0;
        // These fields are replaced without asking for a new rendering; for a button only a
        // changed size or rotation does that.
        b.function = qint32(RoundHalfEven(LeadingNumber(r.Text(Key("function"), QStringLiteral("0")))));
        b.functionInfo = r.Text(Key("function info"));
        b.functionInfoCaption = r.Text(Key("function info caption"));
        b.tooltip = r.Text(Key("tooltip"));
        b.style = qint32(RoundHalfEven(LeadingNumber(r.Text(Key("style"), QStringLiteral("0")))));
        b.textCenterX = float(LeadingNumber(r.Text(Key("text center x"), QStringLiteral("0"))));
        b.textCenterY = float(LeadingNumber(r.Text(Key("text center y"), QStringLiteral("0"))));
        const RotateInfo rotate = mdlRaredo::LoadRotateInfo(sec);
        take(b.rotate, rotate, mdlRaredo::SameRotateInfo(b.rotate, rotate));
        // The part numbers must be read before the reload below, because ReloadObject uses them to
        // find the shape or picture to redraw.
        r.Whole(Key("picture"), b.picture);
        r.Whole(Key("shape"), b.shape);
        r.Whole(Key("text"), b.text);
        break;
    }
    default:
        break;
    }
    // Runs after the whole record has been taken over, so several differences cost one rendering.
    // A missing element ends only this rendering, and the object still gets its place in the paint
    // order.
    if (needsReload)
        SkipMissing([&] { ReloadObject(kind, index); });
    // Both order lists were emptied before the first section, so appending in section order brings
    // back the snapshot's order. Pictures, shapes and texts belonging to a button are left out of
    // the object list.
    if (kind == ItemButton)
        m_page.PaintButtonsOrder.append(index);
    else if (!partOfButton)
        m_page.PaintObjectsOrder.append({kind, index});
}

void UndoHistory::RebuildWholePage(const ParsedRecord& snapshot)
{
    // Every object is made again from the snapshot: the page then equals it
    // whatever the failed rebuild had done. The working files are already
    // those of the snapshot.
    m_page.PaintObjectsOrder.clear();
    m_page.PaintButtonsOrder.clear();
    // A slot is cleared if it has a control or only bitmaps, so nothing half made survives. With
    // each slot empty, ApplySection finds no live object and sends every section to the readers.
    for (const FrontPageItemType kind : {ItemButton, ItemText, ItemShape, ItemPicture})
        for (int i = 0; i < kObjectSlots; ++i)
            if (m_page.IsLoaded(kind, i) || m_page.HasBitmaps(kind, i))
                m_page.UnloadObject(kind, i);
    const mdlRaredo::FileListing none;
    QStringList unused;
    for (qsizetype i = 0; i < snapshot.ObjectCount; ++i) {
        // Each section has its own try, unlike in the first attempt: one that fails is reported
        // and the others are still applied.
        try {
            ApplySection(snapshot.ObjectNames[i], snapshot.ObjectBodies[i], none, unused);
        } catch (const std::exception& e) {
            cv::ReportException(QStringLiteral("UndoToThisState"), e);
        }
    }
}

// Expects the working files that the change had moved away to be back already. It deletes files
// the snapshot doesn't list, applies the sections, repaints, refreshes the designer's panels, and
// last deletes objects the snapshot doesn't have.
void UndoHistory::UndoToThisState(const QString& s)
{
    // Must be filled before the order lists are cleared below, since they are its only source.
    QStringList beforeList;
    for (const ObjectRef& o : m_page.PaintObjectsOrder)
        beforeList << BeforeEntry(o.kind, o.index);
    for (int b : m_page.PaintButtonsOrder)
        beforeList << BeforeEntry(ItemButton, b);
    m_page.undoing = true;
    // Resets the flag on every way out, including an exception from the painting or deleting at
    // the end.
    struct Clear {
        MenuPage& page;
        ~Clear() { page.undoing = false; }
    } clear {m_page};
    const NoQuickLoad noQuickLoad;
    m_page.PaintObjectsOrder.clear();
    m_page.PaintButtonsOrder.clear();
    const ParsedRecord rec = mdlFileFormat::ParseRecord(s);
    const mdlRaredo::FileListing snapshotFiles = ParseListing(mdlFileFormat::GetField(rec, Key("fileData"), QString()));
    {
        // Files that later changes made go.
        const QString working = MenuPage::WorkingFolder();
        const cv::fs::Listing listing = cv::fs::List(working, QStringLiteral("*"), cv::fs::ListFlag::Files);
        QStringList doomed;
        // Matches by name only. A file that is listed but has other content stays, and FileChanged
        // takes care of the object that uses it.
        for (const cv::fs::Entry& e : listing.entries)
            if (!snapshotFiles.contains(e.name))
                doomed << e.name;
        QString folder = working;
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        for (const QString& name : doomed)
            mdlKNVL::DeleteFiles(folder, name);
    }
    try {
        for (qsizetype i = 0; i < rec.ObjectCount; ++i)
            ApplySection(rec.ObjectNames[i], rec.ObjectBodies[i], snapshotFiles, beforeList);
    } catch (const std::exception& e) {
        // The first failing section ends the comparison, because the page may then be half old and
        // half new. The list is emptied as well: the rebuild has unloaded every object, so there
        // are no leftovers to delete.
        cv::ReportException(QStringLiteral("UndoToThisState"), e);
        RebuildWholePage(rec);
        beforeList.clear();
    }
    m_host.StartPainting();
    if (setHighlight)
        setHighlight();
    if (loadSettingsPanel)
        loadSettingsPanel();
    // The list has to be filled again before a row is chosen in it.
    m_host.PopulateObjectList();
    const int row = int(RoundHalfEven(
        LeadingNumber(mdlFileFormat::GetField(rec, Key("selectedRowInObjectList"), QStringLiteral("0")))));
    // Row 0 is also what SaveUndoPoint stores when no row callback is set, so it selects nothing.
    if (row > 0 && setObjectListRow)
        setObjectListRow(row);
    // What remains was on the page before the step but not in the snapshot. "imgShape~4" splits
    // into "imgShape" and 4, and shape 4 is deleted. This still happens while the undoing flag is
    // set.
    for (const QString& entry : beforeList) {
        const QString control = entry.section(QLatin1Char('~'), 0, 0);
        const int index = entry.section(QLatin1Char('~'), 1).toInt();
        FrontPageItemType kind = ItemNone;
        if (control == QLatin1String("imgPicture"))
            kind = ItemPicture;
        else if (control == QLatin1String("imgShape"))
            kind = ItemShape;
        else if (control == QLatin1String("imgText"))
            kind = ItemText;
        else if (control == QLatin1String("imgButton"))
            kind = ItemButton;
        if (kind != ItemNone)
            m_host.DeleteObject(kind, index);
    }
}

void UndoHistory::DeleteUndoHistoryFiles()
{
    const QString store = UndoStore();
    if (QDir(store).exists())
        QDir(store).removeRecursively();
}

void UndoHistory::Reset()
{
    // The levels have to go together with the snapshots: numbering starts again with the new
    // count, and an old folder "2" would otherwise be restored as if it belonged to the new
    // history.
    DeleteUndoHistoryFiles();
    PaintUndo.clear();
    PaintUndoKeys.clear();
    undoID = 0;
    m_page.undoing = false;
    // Set directly and not through UpdateMenu, which would show "Undo (0 levels)" for an empty
    // history.
    MenuCaption = QStringLiteral("&Undo");
    MenuEnabled = false;
    if (menuChanged)
        menuChanged();
}

} // namespace cv::menu
