/*
 * Keeps one replaceable object for each window or service the organizer works with, so callers
 * need not test whether it is there. An accessor such as Store() returns the registered object or,
 * while there is none, a default one; the default commands defined here show a message or throw.
 * The callbacks kept beside them are skipped by ItemFolderChanged() and the Run functions until
 * set. The state sits in function-local statics shared by the whole program, and the peer pointers
 * are neither owned nor locked.
 */
#include "OrganizerPeers.h"

#include "Prompt.h"

#include <stdexcept>

namespace OrganizerPeers {

namespace {
// The text has to work as the subject of the sentence: "Importing" gives "Importing is not
// available in this version yet."
void NotYet(const QString& what)
{
    cv::ShowMessage(what + QStringLiteral(" is not available in this version yet."), cv::PromptIcon::Information);
}

// T itself is the default object, so a peer interface must stay default-constructible: a pure
// virtual method in it would stop the build here.
template <class T>
struct Slot {
    T standIn;
    T* current = nullptr;
    T& Get() { return current ? *current : standIn; }
};
// Built on first use, so a peer can be registered even during another file's static
// initialisation; the slots below work the same way.
Slot<MenuDesigner>& DesignerSlot()
{
    static Slot<MenuDesigner> s;
    return s;
}
Slot<SlideshowEditor>& SlideshowSlot()
{
    static Slot<SlideshowEditor> s;
    return s;
}
Slot<ItemEditor>& EditItemSlot()
{
    static Slot<ItemEditor> s;
    return s;
}
Slot<SoundPanel>& SoundSlot()
{
    static Slot<SoundPanel> s;
    return s;
}
Slot<Search>& SearchSlot()
{
    static Slot<Search> s;
    return s;
}
Slot<Importer>& ImportsSlot()
{
    static Slot<Importer> s;
    return s;
}
Slot<StoreCommands>& StoreSlot()
{
    static Slot<StoreCommands> s;
    return s;
}
Slot<SoundConverter>& ConverterSlot()
{
    static Slot<SoundConverter> s;
    return s;
}
Slot<VideoDisc>& VideoDiscSlot()
{
    static Slot<VideoDisc> s;
    return s;
}
} // namespace

// These bodies answer when no store is registered, or when a registered one does not override the
// command.
void StoreCommands::CopyItemsToDifferentFolder(const QString&, bool copy)
{
    NotYet(copy ? QStringLiteral("Copying items to another folder") : QStringLiteral("Moving items to another folder"));
}
void StoreCommands::cmdRemoveItem_Click() { NotYet(QStringLiteral("Deleting items")); }
void StoreCommands::cmdDeleteFolder_Click() { NotYet(QStringLiteral("Deleting folders")); }
void StoreCommands::pctItemVert_Click(int) { NotYet(QStringLiteral("Moving items up and down")); }
void StoreCommands::mnuSort_Click() { NotYet(QStringLiteral("Sorting items")); }
void Importer::ShowImportList() { NotYet(QStringLiteral("Importing")); }

// Throws for any index, so a caller needs a registered designer that overrides it, or has to catch
// the exception.
MenuDesigner::ButtonFunction MenuDesigner::GetButtonFunction(int index) const
{
    Q_UNUSED(index)
    throw std::out_of_range("the menu designer is not open");
}
void MenuDesigner::SetButtonFunction(int index, const ButtonFunction&)
{
    Q_UNUSED(index)
    throw std::out_of_range("the menu designer is not open");
}

void VideoDisc::PrepareMovie(QWidget*, const QString&, const QString&)
{
    cv::ShowMessage(QStringLiteral("Preparing movies for disc is not available in this version."),
        cv::PromptIcon::Information);
}
void VideoDisc::BurnMovie(QWidget*, const QString&, int)
{
    cv::ShowMessage(QStringLiteral("Burning movie discs is not available in this version."), cv::PromptIcon::Information);
}

// The slot is read at each call; a reference kept across a Set call would still point to the
// former peer.
MenuDesigner& Designer() { return DesignerSlot().Get(); }
SlideshowEditor& Slideshow() { return SlideshowSlot().Get(); }
ItemEditor& EditItem() { return EditItemSlot().Get(); }
SoundPanel& Sound() { return SoundSlot().Get(); }
Search& SearchWindow() { return SearchSlot().Get(); }
Importer& Imports() { return ImportsSlot().Get(); }
StoreCommands& Store() { return StoreSlot().Get(); }
SoundConverter& Converter() { return ConverterSlot().Get(); }
VideoDisc& VideoDiscTools() { return VideoDiscSlot().Get(); }

// Returned by reference so that it can be both assigned and called. Calling it while empty throws
// std::bad_function_call, so test it first.
std::function<QString(QWidget*)>& ChooseTargetProject()
{
    static std::function<QString(QWidget*)> choose;
    return choose;
}

// Holds a single function: assigning a second one replaces the first.
std::function<void(const QString&)>& ItemFolderChangedHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void ItemFolderChanged(const QString& folder)
{
    if (ItemFolderChangedHook())
        ItemFolderChangedHook()(folder);
}

WindowCommands& OrganizerCommandsForDrops()
{
    static WindowCommands commands;
    return commands;
}

void RunItemButtonFunction()
{
    if (OrganizerCommandsForDrops().itemButtonFunction)
        OrganizerCommandsForDrops().itemButtonFunction();
}

void RunAddPicFrontPage()
{
    if (OrganizerCommandsForDrops().addPicFrontPage)
        OrganizerCommandsForDrops().addPicFrontPage();
}

void RunAddSlide()
{
    if (OrganizerCommandsForDrops().addSlide)
        OrganizerCommandsForDrops().addSlide();
}

StoreEditors& Editors()
{
    static StoreEditors editors;
    return editors;
}

// Stores the pointer alone. A peer must be unregistered with nullptr before it is destroyed, as
// FakeOrganizerPeers does; null brings the default object back.
void SetDesigner(MenuDesigner* peer) { DesignerSlot().current = peer; }
void SetSlideshow(SlideshowEditor* peer) { SlideshowSlot().current = peer; }
void SetEditItem(ItemEditor* peer) { EditItemSlot().current = peer; }
void SetSound(SoundPanel* peer) { SoundSlot().current = peer; }
void SetSearchWindow(Search* peer) { SearchSlot().current = peer; }
void SetImports(Importer* peer) { ImportsSlot().current = peer; }
void SetStore(StoreCommands* peer) { StoreSlot().current = peer; }
void SetConverter(SoundConverter* peer) { ConverterSlot().current = peer; }
void SetVideoDiscTools(VideoDisc* peer) { VideoDiscSlot().current = peer; }
// The accessors return the default object when no peer is registered and so hide the difference;
// these tell the two apart.
bool HasConverter() { return ConverterSlot().current != nullptr; }
bool HasStore() { return StoreSlot().current != nullptr; }
bool HasSound() { return SoundSlot().current != nullptr; }

} // namespace OrganizerPeers
