#pragma once

#include "WindowPlacement.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;
class QTreeView;
class TNetDirect;
class WABSCollection;
class WColSortIterator;
class WFamPanel;
class WGenPanel;
class WIndPanel;
class WIndScrollLite;

namespace sx {
class FeaturesPage;
struct FinderIterators;
class LinkLabel;
class MailingListsPage;
} // namespace sx

// The viewer's main window: tool bar, file directory, navigator, the five
// tabs and the status bar. It owns the open file and the four sorted
// iterators the finders use, and opens files with the wait dialog.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int StatusPanelCount = 5;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The window's first showing: placement, the welcome quick help, then
    // the command line's file or the last file viewed.
    void StartUp(const QString& commandLineFile);
    // True when the file is open afterwards or nothing had to be done.
    bool OpenFile(const QString& path);
    void RefreshActiveTab();
    void ApplyDisplayOptions();
    void ShowQuickHelp(int entry);
    void CheckGedcomAssociation();
    // kind 2 id, 3 surname then given names, 4 given names then surname,
    // 5 custom id; created on first use, sorted when sortNow.
    WColSortIterator* GetSortIterator(int kind, bool sortNow);
    void FreeSortIterators();
    // Tools > Check for Updates: asks, then shows the update and news check.
    void Freshen1Click();
    void QuickFindClick();
    void AdvancedFindClick();
    void OptionsClick();
    void ResetQuickHelpClick();
    void EmailFriendClick();
    void SuggestionClick();
    void AboutClick();
    void OpenClick();
    void SelectTab(int index);

    WABSCollection* Collection() const { return m_collection.get(); }
    const QString& CurrentFile() const { return m_currentFile; }
    bool IsLoading() const { return m_loading; }
    QString StatusText(int panel) const;
    TNetDirect* NetDirect() const { return m_netDirect.get(); }

    QWidget* panToolBar;
    QToolButton* btnOpen;
    QToolButton* btnBack;
    QToolButton* btnForward;
    QToolButton* tbutFile;
    QToolButton* btnQuickFind;
    QToolButton* btnFind;
    sx::LinkLabel* urlWebsite;
    QSplitter* Splitter1;
    QWidget* panLeft;
    QWidget* Panel2;
    QToolButton* SBLeftDir;
    QWidget* PanLeftDir;
    QComboBox* DriveComboBox;
    QTreeView* DirectoryListBox;
    QListView* FileListBox;
    QWidget* PanMiddle;
    QWidget* PanScrollBar;
    WIndScrollLite* IndScrollLite;
    QTabBar* TCMain;
    QStackedWidget* NBTabs;
    WGenPanel* GenPanel;
    WIndPanel* IndPanel;
    WFamPanel* FamPanel;
    sx::FeaturesPage* FeaturesPage;
    sx::MailingListsPage* MailingListsPage;
    std::array<QLabel*, StatusPanelCount> StatusPanels {};
    QTimer* ImportTimer;

    QAction* ActTopBoolOpen;
    QAction* ActExit;
    QAction* actToolBarQuickFind;
    QAction* ActToolBarFind;
    QAction* ActOptions;
    QAction* ActCheckUpdates;
    QAction* ActResetQuickHelp;
    QAction* ActEmailFriend;
    QAction* ActSuggestion;
    QAction* ActAbout;
    QAction* ActToolBarGoBack;
    QAction* ActToolBarGoForward;
    QAction* ActFileDirectory;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildFilePanel();
    void BuildMiddle();
    void BuildStatusBar();
    void ImportTimerTick();
    void NavigatorChanged();
    void UpdateActions();
    void SetDirectory(const QString& path);
    QString Directory() const;
    void FormClose();
    void Shutdown();
    void SetStatus(int panel, const QString& text);
    void ClearCountPanels();
    bool EnsureSortIterators(sx::FinderIterators& iterators);

    std::unique_ptr<WABSCollection> m_collection;
    std::array<std::unique_ptr<WColSortIterator>, 4> m_sortIterators;
    std::unique_ptr<TNetDirect> m_netDirect;
    QFileSystemModel* m_dirModel = nullptr;
    QFileSystemModel* m_fileModel = nullptr;
    QString m_currentFile;
    bool m_loading = false;
    bool m_closeAfterLoad = false;
    bool m_shutDown = false;
    QElapsedTimer m_loadClock;
    sx::WindowPlacement m_placement;
};
