#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// "Font List": the program's one font chooser. It lists the installed fonts,
// each with a sample in the font itself. The caller sets SelectedFontName to
// its current font and shows it modally; OK (or Enter, or a double click)
// puts the current row's font there; Cancel, Esc and the close box leave it.
// One list is made at start-up and kept: OK, Cancel, Esc, Enter and the
// close box only hide it, and the next opening shows the same list again.
class frmFonts final : public QDialog {
    Q_OBJECT
public:
    explicit frmFonts(QWidget* parent = nullptr);
    ~frmFonts() override;

    // In: the caller's font, selected when the list shows; out: the choice.
    QString SelectedFontName;

    // The list, one row per font keyed by its name in upper case; False when
    // the key is there already.
    bool TryToAddUniqueRow(const QString& theKey);
    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Shows the kept list on current (made first when none is); the font
    // chosen when it differs. Nothing while the list is open already.
    static std::optional<QString> Choose(const QString& current, QWidget* parent);
    // Makes the kept list when there is none (the start-up does, after the
    // font lists are built); Loaded() is it, or nullptr; Unload() ends it
    // (the program ending).
    static void Load();
    static frmFonts* Loaded();
    static void Unload();

    QWidget* Picture1;
    QTableWidget* grid;
    QLabel* imgHelpSmall;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
