#pragma once

#include "EditorSeams.h"
#include "OrganizerPeers.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class ItemEditorSoundHost;
class SoundPanelTargets;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace cv {
class RichTextBox;
}

// "Edit this item": the title, the rich-text description, the narration
// (the large sound panel) and the item thumbnail of one item that is neither
// a picture nor a slideshow. Modeless beside the organizer; the close box
// only hides it, so the next Details refills the same window. OK writes the
// row back into the item's own folder and saves that folder's item list.
class frmEditItem final : public QDialog {
    Q_OBJECT
public:
    explicit frmEditItem(QWidget* parent = nullptr);
    ~frmEditItem() override;

    // --- Filled by the Details command -----------------------------------
    QString theFolder;   // the item's folder key (FILES and eight digits)
    QString theFilename; // its file name in that folder
    QString SoundDir;    // the folder's directory, ending with "/"
    // "" or the chosen picture as folder key, "\" and file name.
    QString ItemThumbPictureName;

    // Fills the window with the item (Details); asks first when the window
    // holds unsaved changes of another item. False when the user kept them.
    bool Fill(const ItemEditorRequest& request);

    void ShowThumb();
    void NoThumb();
    void CheckEnables();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdChoose_Click();
    void cmdRTF_Click();
    // A grid row was dropped on the thumbnail area.
    void ThumbnailRowDropped();
    // Whether anything was changed since the window was filled.
    bool HasUnsavedChanges() const;

    // --- Controls ------------------------------------------------------------
    QWidget* Picture1;
    std::array<QLabel*, 4> Label2 {};
    QLineEdit* txtTitle;
    QLabel* pctIcon;
    QLabel* lblType;
    cv::RichTextBox* rtfCaption;
    QToolButton* cmdRTF;
    QWidget* pctStereoHolder;
    QLabel* leadThumb;
    QLabel* lblNoThumbnail;
    QPushButton* cmdChoose;
    QPushButton* cmdClear;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

    ItemEditorSoundHost& Sound() { return *m_sound; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // OK, Cancel and Escape: the window goes out of service (it stays
    // loaded for the next Details).
    void Unload();
    QString LargeThumbPath() const;

    std::unique_ptr<ItemEditorSoundHost> m_sound;
    QString m_itemPath;
    QString m_filledTitle;
    QString m_filledDescription;
    QString m_filledThumbnail;
    bool m_filling = false;
    bool m_descriptionTouched = false;
};

// The one item editor as the organizer and its store see it: created at the
// first Details, kept for the program's life.
class ItemEditorConnection final : public ItemEditorSeam, public OrganizerPeers::ItemEditor {
public:
    // targets: the sound panels Details sets; the window's panel joins them.
    explicit ItemEditorConnection(SoundPanelTargets* targets = nullptr);
    ~ItemEditorConnection() override;

    void OpenItem(const ItemEditorRequest& request) override;
    bool IsVisible() const override;
    QString Title() const override;
    void BringToFront() override;
    void SetThumbnail(const QString& itemThumbPictureName) override;

    // The window, once loaded (tests).
    frmEditItem* Window() const { return m_window.get(); }

private:
    frmEditItem& Load();
    SoundPanelTargets* m_targets;
    std::unique_ptr<frmEditItem> m_window;
};
