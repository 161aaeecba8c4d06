#pragma once

#include "OrganizerPeers.h"

#include <QStringList>

#include <array>
#include <functional>

// Recording fakes of the organizer's peers, registered for the life of the
// object; each call is kept as one line of text.
class FakeOrganizerPeers final {
public:
    struct Designer final : OrganizerPeers::MenuDesigner {
        bool loaded = false;
        int mode = 0;
        bool buttonSelected = false;
        bool selectionMode = false;
        bool IsLoaded() const override { return loaded; }
        int DesignerMode() const override { return mode; }
        bool MenuButtonSelected() const override { return buttonSelected; }
        bool ButtonFunctionSelectionMode() const override { return selectionMode; }
        // The selected button's record index, -1 for any other selection.
        int selectedButton = -1;
        // One record for each index 0 to 263. Access goes through at(), so a bad index throws as
        // the interface demands; -1 (no button selected) turns into a huge size_t and throws as
        // well.
        std::array<ButtonFunction, 264> buttons {};
        bool dialogLoaded = false;
        // What the next opening answers; the folder and file it was given.
        Opening opening = Opening::Opened;
        // Null until the outer constructor sets it, and the recording methods use it unchecked. A
        // fake created on its own needs a list first.
        QStringList* calls = nullptr;
        int SelectedButtonIndex() const override { return selectedButton; }
        ButtonFunction GetButtonFunction(int index) const override { return buttons.at(static_cast<size_t>(index)); }
        void SetButtonFunction(int index, const ButtonFunction& function) override
        {
            // The record is stored before the line is written, so an index out of range throws and
            // leaves no line. Index 5, code 2, info "a" and caption "b" give "button 5 2 a b".
            buttons.at(static_cast<size_t>(index)) = function;
            *calls << QStringLiteral("button %1 %2 %3 %4").arg(index).arg(function.code).arg(function.info, function.caption);
        }
        void AddPicture(const QString& path) override { *calls << QStringLiteral("designer picture ") + path; }
        void BringToFront() override { *calls << QStringLiteral("designer front"); }
        void Focus() override { *calls << QStringLiteral("designer focus"); }
        void LoadSettingsPanel() override { *calls << QStringLiteral("designer panel"); }
        bool ButtonFunctionDialogLoaded() const override { return dialogLoaded; }
        void ButtonFunctionDialogLoadInfo(bool firstTime) override
        {
            *calls << QStringLiteral("dialog load info ") + (firstTime ? QStringLiteral("True") : QStringLiteral("False"));
        }
        void ButtonFunctionDialogToFront() override { *calls << QStringLiteral("dialog front"); }
        Opening OpenImageDesignerPicture(const QString& folder, const QString& file) override
        {
            *calls << QStringLiteral("open image designer %1|%2").arg(folder, file);
            // The answer stays the same for later openings until the test changes the field.
            return opening;
        }
    };
    struct Discs final : OrganizerPeers::VideoDisc {
        QStringList* calls = nullptr;
        // Run while the preparation window would show.
        std::function<void(const QString& movieFile, const QString& kind)> prepare;
        void PrepareMovie(QWidget*, const QString& movieFile, const QString& kind) override
        {
            *calls << QStringLiteral("prepare %1 %2").arg(movieFile, kind);
            // The hook is optional, and calling an empty std::function would throw. It runs after
            // the line is recorded, so whatever it records itself comes later in the list.
            if (prepare)
                prepare(movieFile, kind);
        }
        void BurnMovie(QWidget*, const QString& videoFilename, int whatToBurn) override
        {
            *calls << QStringLiteral("burn %1 %2").arg(videoFilename).arg(whatToBurn);
        }
    };
    // One type plays both editors: the overrides of IsVisible, Title and BringToFront serve both
    // base classes at once. The name at the start of a line tells the two instances apart, as in
    // "item editor front".
    struct Editor final : OrganizerPeers::SlideshowEditor, OrganizerPeers::ItemEditor {
        QStringList* calls = nullptr;
        QString name;
        bool visible = false;
        QString title;
        bool IsVisible() const override { return visible; }
        QString Title() const override { return title; }
        void BringToFront() override { *calls << name + QStringLiteral(" front"); }
        // The slideshow's lists.
        int itemType = 0;
        // References in the order they were added, repeats included. A test may also fill it
        // beforehand to make Holds answer true.
        QStringList held;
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
        // Ignores case, so an item added as "F1\A.jpg" is also found as "f1\a.jpg".
        bool Holds(const QString& reference) const override { return held.contains(reference, Qt::CaseInsensitive); }
        void MarkChanged() override
        {
            *calls << name + QStringLiteral(" changed");
            // The add calls leave this flag alone; it becomes true when the organizer calls
            // MarkChanged itself.
            changed = true;
        }
        bool changed = false;
        bool Changed() const override { return changed; }
        // Unlike the base version this does not pass through BringToFront, so the list gets "show"
        // without "front". Later IsVisible calls then answer true.
        void Show() override
        {
            *calls << name + QStringLiteral(" show");
            visible = true;
        }
        // Every value of each add, joined by "|" (booleans as True/False).
        QStringList addArguments;
        void AddPictureToSlideshow(const QString& reference, const QString& itemTitle, int seconds, int transition,
            int transitionTime, int transitionRate, qint32 backgroundColor, const QString& faceLabels, int row,
            bool transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
            const QString& displayTitleFont) override
        {
            // Going through AddPicture keeps the short line and the held reference too, so one
            // call shows up in calls, held and addArguments.
            AddPicture(reference, itemTitle);
            // The background colour is written in decimal, so the default stays readable as "-1",
            // while the title colour is upper-case hexadecimal: 255 becomes "&HFF".
            addArguments << QStringList {reference, itemTitle, QString::number(seconds), QString::number(transition),
                QString::number(transitionTime), QString::number(transitionRate), QString::number(backgroundColor),
                faceLabels, QString::number(row), transitionBounce ? QStringLiteral("True") : QStringLiteral("False"),
                displayTitle, QStringLiteral("&H%1").arg(displayTitleColor, 0, 16).toUpper(), displayTitleFont}
                                .join(QLatin1Char('|'));
        }
        void AddSoundToSlideshow(const QString& reference, const QString& itemTitle, int row, int seconds) override
        {
            AddSound(reference, itemTitle);
            // Here the row comes before the seconds, whereas in a picture's line the seconds are
            // third and the row is ninth.
            addArguments << QStringList {reference, itemTitle, QString::number(row), QString::number(seconds)}.join(
                QLatin1Char('|'));
        }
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
    // CanDropOnFolder is not overridden, so the interface's own rule applies in tests: the key
    // must not be empty and must differ from the current folder's, ignoring case.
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

    // Declared before the fakes that point to it, so it is built before them and destroyed after
    // them.
    QStringList calls;
    Designer designer;
    Editor slideshow;
    Editor itemEditor;
    Sound sound;
    SearchFake search;
    Store store;
    Discs discs;

    FakeOrganizerPeers()
    {
        slideshow.calls = itemEditor.calls = sound.calls = search.calls = store.calls = &calls;
        designer.calls = discs.calls = &calls;
        OrganizerPeers::SetVideoDiscTools(&discs);
        slideshow.name = QStringLiteral("slideshow");
        itemEditor.name = QStringLiteral("item editor");
        OrganizerPeers::SetDesigner(&designer);
        OrganizerPeers::SetSlideshow(&slideshow);
        OrganizerPeers::SetEditItem(&itemEditor);
        OrganizerPeers::SetSound(&sound);
        OrganizerPeers::SetSearchWindow(&search);
        OrganizerPeers::SetStore(&store);
    }
    ~FakeOrganizerPeers()
    {
        // The peers are unregistered in the destructor's body, while the members still exist, so
        // no registered pointer outlives its fake.
        OrganizerPeers::SetDesigner(nullptr);
        OrganizerPeers::SetSlideshow(nullptr);
        OrganizerPeers::SetEditItem(nullptr);
        OrganizerPeers::SetSound(nullptr);
        OrganizerPeers::SetSearchWindow(nullptr);
        OrganizerPeers::SetStore(nullptr);
        OrganizerPeers::SetVideoDiscTools(nullptr);
        // These flags are shared by the whole process. Without the reset, an editor marked open in
        // one test would still count as open in the next.
        EditorState::ItemEditorOpen = false;
        EditorState::SlideshowEditorOpen = false;
        EditorState::SlideshowFolder.clear();
        EditorState::SlideshowFileName.clear();
    }
    // A copy's fakes would still write to the original's list, and the registered addresses would
    // remain the original's.
    FakeOrganizerPeers(const FakeOrganizerPeers&) = delete;
    FakeOrganizerPeers& operator=(const FakeOrganizerPeers&) = delete;
};
