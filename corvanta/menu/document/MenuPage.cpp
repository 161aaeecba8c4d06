/*
 * Guards the page's slot arrays, in which an object is found by its kind and index. A hit box and
 * its pair of image controls are loaded by separate calls, while unloading clears both and takes
 * the object out of its paint order. Layers that were left encoded wait in a hash keyed by kind
 * and slot: painting only counts them, and the first call that asks for the full list decodes them
 * into it. They are accepted only once the image controls exist, so those must be loaded first.
 * The replacement working folder is shared by every page in the process.
 */
#include "MenuPage.h"

#include "ImageFiles.h"
#include "ProjectState.h"
#include "RaisedError.h"
#include "mdlRaredoFolders.h"

#include <algorithm>
#include <cmath>

namespace cv::menu {

MenuPage::MenuPage() = default;

namespace {
// Held inside a function so that the string is built at its first use, whatever the order in which
// the program's other statics start.
QString& WorkingFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString MenuPage::WorkingFolder()
{
    if (!WorkingFolderOverride().isEmpty())
        return WorkingFolderOverride();
    return mdlRaredo::GetFolder(mdlRaredo::ImageDesignerFolderKind, CurrentProject);
}

void MenuPage::SetWorkingFolderOverride(const QString& folder)
{
    WorkingFolderOverride() = folder;
}

qint32 MenuPage::DesignerBackColor() const
{
    return chkBackgroundAreaColor != 0 ? backAreaColor : 8421504;
}

int MenuPage::PageWidthPixels() const
{
    // Twips to whole pixels, less the frame on both sides: the default 9720 / 15 = 648, minus 8,
    // gives 640. A form no larger than its frame still counts as one pixel.
    return std::max(1, int(std::lround(formWidth / 15.0f)) - 2 * kFormFramePixels);
}

int MenuPage::PageHeightPixels() const
{
    return std::max(1, int(std::lround(formHeight / 15.0f)) - 2 * kFormFramePixels);
}

void MenuPage::CheckIndex(int index)
{
    if (index < 0 || index >= kObjectSlots)
        throw cv::RaisedError(kErrSubscript, QStringLiteral("MenuPage"), QStringLiteral("Subscript out of range"));
}

std::array<CanvasControl, kObjectSlots>& MenuPage::Controls(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return imgPicture;
    case ItemShape:
        return imgShape;
    case ItemText:
        return imgText;
    case ItemButton:
        return imgButton;
    // The background, the sounds and ItemNone have no control array.
    default:
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("MenuPage"),
            QStringLiteral("Control array element doesn't exist"));
    }
}

const std::array<CanvasControl, kObjectSlots>& MenuPage::Controls(FrontPageItemType kind) const
{
    // Borrows the other overload's switch; the cast is harmless because that one only picks an
    // array and changes nothing.
    return const_cast<MenuPage*>(this)->Controls(kind);
}

CanvasControl& MenuPage::Control(FrontPageItemType kind, int index)
{
    // The range is tested first, so the array is never read outside its slots. A kind without an
    // array raises the same error number from Controls().
    if (index < 0 || index >= kObjectSlots || !Controls(kind)[index].loaded)
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("MenuPage"),
            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return Controls(kind)[index];
}

const CanvasControl& MenuPage::Control(FrontPageItemType kind, int index) const
{
    return const_cast<MenuPage*>(this)->Control(kind, index);
}

bool MenuPage::IsLoaded(FrontPageItemType kind, int index) const
{
    if (index < 0 || index >= kObjectSlots)
        return false;
    // Names the four kinds itself because Controls() raises for the others, and this question must
    // be answered with false.
    switch (kind) {
    case ItemPicture:
    case ItemShape:
    case ItemText:
    case ItemButton:
        return Controls(kind)[index].loaded;
    default:
        return false;
    }
}

CanvasControl& MenuPage::LoadControl(FrontPageItemType kind, int index)
{
    CheckIndex(index);
    CanvasControl& c = Controls(kind)[index];
    if (c.loaded)
        throw cv::RaisedError(kErrAlreadyLoaded, QStringLiteral("MenuPage"), QStringLiteral("Object already loaded"));
    // Starts from the defaults, so no place, size or tooltip of an earlier object remains in the
    // slot.
    c = CanvasControl();
    c.loaded = true;
    return c;
}

std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots>* MenuPage::LayerArray(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return &leadPicture;
    case ItemShape:
        return &leadShape;
    case ItemText:
        return &leadText;
    // Buttons end here too: they have a hit box but no image controls, and callers must expect
    // null.
    default:
        return nullptr;
    }
}

std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots>* MenuPage::ComposedArray(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return &leadPictureCO;
    case ItemShape:
        return &leadShapeCO;
    case ItemText:
        return &leadTextCO;
    default:
        return nullptr;
    }
}

cv::ImageControl* MenuPage::LayersAsPainted(FrontPageItemType kind, int index) const
{
    auto* a = const_cast<MenuPage*>(this)->LayerArray(kind);
    return a && index >= 0 && index < kObjectSlots ? (*a)[index].get() : nullptr;
}

cv::ImageControl* MenuPage::Layers(FrontPageItemType kind, int index) const
{
    cv::ImageControl* lead = LayersAsPainted(kind, index);
    if (!lead || m_deferredLayers.isEmpty())
        return lead;
    const auto found = m_deferredLayers.find(DeferredKey(kind, index));
    if (found == m_deferredLayers.end())
        return lead;
    // Taken out first: whatever happens, no layer is decoded twice.
    const QList<DeferredLayer> deferred = std::move(*found);
    m_deferredLayers.erase(found);
    for (const DeferredLayer& d : deferred) {
        // As the quick load would have loaded the file: a layer that does
        // not decode is left out, and missing positions close up.
        cv::ImageBitmap bitmap;
        if (!cv::imagefiles::Decode(d.bytes, d.fileName, 32, QSize(), bitmap).ok())
            continue;
        // The position is cut to the end of the list. With one base layer and deferred layers 1, 2
        // and 3, of which 2 does not decode, 1 goes in at 1 and 3 at min(3, 2) = 2.
        lead->InsertLayer(std::min(d.position, lead->LayerCount()), bitmap);
    }
    return lead;
}

int MenuPage::LayerCount(FrontPageItemType kind, int index) const
{
    const cv::ImageControl* lead = LayersAsPainted(kind, index);
    if (!lead)
        return 0;
    const auto found = m_deferredLayers.constFind(DeferredKey(kind, index));
    // Counts without decoding: one layer in the list and three deferred give 4.
    return lead->LayerCount() + int(found == m_deferredLayers.constEnd() ? 0 : found->size());
}

void MenuPage::DeferLayers(FrontPageItemType kind, int index, QList<DeferredLayer> layers)
{
    // Without a layer list there is nothing that the layers could join later, so they are dropped.
    if (!LayersAsPainted(kind, index))
        return;
    if (layers.isEmpty())
        m_deferredLayers.remove(DeferredKey(kind, index));
    else
        m_deferredLayers.insert(DeferredKey(kind, index), std::move(layers));
}

bool MenuPage::HasBitmaps(FrontPageItemType kind, int index) const
{
    return LayersAsPainted(kind, index) || Composed(kind, index);
}

cv::ImageControl* MenuPage::Composed(FrontPageItemType kind, int index) const
{
    auto* a = const_cast<MenuPage*>(this)->ComposedArray(kind);
    return a && index >= 0 && index < kObjectSlots ? (*a)[index].get() : nullptr;
}

void MenuPage::LoadBitmaps(FrontPageItemType kind, int index)
{
    CheckIndex(index);
    auto* layers = LayerArray(kind);
    auto* composed = ComposedArray(kind);
    if (!layers || !composed)
        return;
    // Either control counts as loaded, and the test comes before both are made, so a raised error
    // leaves the slot as it was.
    if ((*layers)[index] || (*composed)[index])
        throw cv::RaisedError(kErrAlreadyLoaded, QStringLiteral("MenuPage"), QStringLiteral("Object already loaded"));
    (*layers)[index] = std::make_unique<cv::ImageControl>();
    (*composed)[index] = std::make_unique<cv::ImageControl>();
    // Layers deferred for an earlier object must not be decoded into the new, empty list.
    m_deferredLayers.remove(DeferredKey(kind, index));
}

void MenuPage::UnloadObject(FrontPageItemType kind, int index)
{
    // Unlike loading, unloading lets a wrong index or kind pass without an error.
    if (index < 0 || index >= kObjectSlots)
        return;
    switch (kind) {
    case ItemPicture:
    case ItemShape:
    case ItemText:
    case ItemButton:
        Controls(kind)[index] = CanvasControl();
        break;
    default:
        return;
    }
    if (auto* a = LayerArray(kind))
        (*a)[index].reset();
    m_deferredLayers.remove(DeferredKey(kind, index));
    if (auto* a = ComposedArray(kind))
        (*a)[index].reset();
    if (kind == ItemPicture)
        leadPictureTag[index].clear();
    // Buttons are listed by index alone. The others need the kind as well, since a shape and a
    // text can both sit in slot 0 and only one of them is to go.
    if (kind == ItemButton)
        PaintButtonsOrder.removeAll(index);
    else
        PaintObjectsOrder.removeAll(ObjectRef{kind, index});
}

} // namespace cv::menu
