/*
 * Puts recording fakes behind six of the OrganizerPeers accessors while an object lives. The
 * constructor gives five of the fakes the same list and then registers all six; from then on the
 * commands they override append lines to that one list, so the order across peers can be read
 * back. Queries answer from public fields and leave no line. Use one object at a time, since each
 * peer has a single slot and either destructor would clear it.
 */
#pragma once

#include "OrganizerPeers.h"

#include <QStringList>

// Recording fakes of the organizer's peers, registered for the life of the
// object; each call is kept as one line of text.
class FakeOrganizerPeers final {
public:
    // The button function calls are not overridden, so they keep the base behaviour and throw
    // std::out_of_range.
    struct Designer final : OrganizerPeers::MenuDesigner {
        bool loaded = false;
        int mode = 0;
        bool buttonSelected = false;
        bool selectionMode = false;
        bool IsLoaded() const override { return loaded; }
        int DesignerMode() const override { return mode; }
        bool MenuButtonSelected() const override { return buttonSelected; }
        bool ButtonFunctionSelectionMode() const override { return selectionMode; }
    };
    // One type serves both editors, so name tells them apart in the lines for front and changed.
    struct Editor final : OrganizerPeers::SlideshowEditor, OrganizerPeers::ItemEditor {
        // Null until the outer constructor sets it; the recording methods use it unchecked.
        QStringList* calls = nullptr;
        QString name;
        bool visible = false;
        QString title;
        bool IsVisible() const override { return visible; }
        QString Title() const override { return title; }
        void BringToFront() override { *calls << name + QStringLiteral(" front"); }
        // The slideshow's lists.
        int itemType = 0;
        // References of pictures and sounds together, in the order added, repeats included.
        QStringList held;
        // The two-argument arg() fills both places at once, so a "%2" within the reference stays
        // as text.
        void AddPicture(const QString& reference, const QString& itemTitle) override
        {
            *calls << QStringLiteral("picture %1 %2").arg(reference, itemTitle);
            held << reference;
        }
        void AddSound(const QString& reference, const QString& itemTitle) override
        {
            *calls << QStringLiteral("sound %1 %2").arg(reference, itemTitle);
            held << reference;
        }
        int SelectedItemType() const override { return itemType; }
        // Case is ignored: once "A.JPG" was added, "a.jpg" counts as held.
        bool Holds(const QString& reference) const override { return held.contains(reference, Qt::CaseInsensitive); }
        void MarkChanged() override { *calls << name + QStringLiteral(" changed"); }
    };
    struct Sound final : OrganizerPeers::SoundPanel {
        QStringList* calls = nullptr;
        void Stop() override { *calls << QStringLiteral("sound stop"); }
    };
    struct SearchFake final : OrganizerPeers::Search {
        QStringList* calls = nullptr;
        void Show() override { *calls << QStringLiteral("search show"); }
        void Unload() override { *calls << QStringLiteral("search unload"); }
    };
    struct Store final : OrganizerPeers::StoreCommands {
        QStringList* calls = nullptr;
        void CopyItemsToDifferentFolder(const QString& key, bool copy) override
        {
            *calls << QStringLiteral("copy %1 %2").arg(key, copy ? QStringLiteral("copy") : QStringLiteral("move"));
        }
        void cmdRemoveItem_Click() override { *calls << QStringLiteral("remove items"); }
        void cmdDeleteFolder_Click() override { *calls << QStringLiteral("delete folder"); }
        void pctItemVert_Click(int index) override { *calls << QStringLiteral("item vert %1").arg(index); }
        void mnuSort_Click() override { *calls << QStringLiteral("sort"); }
    };

    QStringList calls;
    Designer designer;
    Editor slideshow;
    Editor itemEditor;
    Sound sound;
    SearchFake search;
    Store store;

    FakeOrganizerPeers()
    {
        // Done before the registration, so a fake that can be reached already has its list.
        slideshow.calls = itemEditor.calls = sound.calls = search.calls = store.calls = &calls;
        slideshow.name = QStringLiteral("slideshow");
        itemEditor.name = QStringLiteral("item editor");
        OrganizerPeers::SetDesigner(&designer);
        OrganizerPeers::SetSlideshow(&slideshow);
        OrganizerPeers::SetEditItem(&itemEditor);
        OrganizerPeers::SetSound(&sound);
        OrganizerPeers::SetSearchWindow(&search);
        OrganizerPeers::SetStore(&store);
    }
    // Null returns each slot to its default object, so no pointer to a dead member remains. The
    // two editor flags live outside this object and would otherwise carry over to whatever runs
    // next.
    ~FakeOrganizerPeers()
    {
        OrganizerPeers::SetDesigner(nullptr);
        OrganizerPeers::SetSlideshow(nullptr);
        OrganizerPeers::SetEditItem(nullptr);
        OrganizerPeers::SetSound(nullptr);
        OrganizerPeers::SetSearchWindow(nullptr);
        OrganizerPeers::SetStore(nullptr);
        EditorState::ItemEditorOpen = false;
        EditorState::SlideshowEditorOpen = false;
    }
    // The fakes point at this object's list and the slots at its members; a copy's fakes would
    // write to the original's list.
    FakeOrganizerPeers(const FakeOrganizerPeers&) = delete;
    FakeOrganizerPeers& operator=(const FakeOrganizerPeers&) = delete;
};
