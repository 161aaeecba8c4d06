/*
 * Builds a form from the options a scanner reports and writes changed values back to it.
 * ShowScanOptions is the way in: it either hands the whole question to a hook or runs the dialog
 * and, once accepted, calls ApplyChanges. Each kept option becomes a Row with the device's index,
 * the starting value and a function that reads its editor. Those functions point at child widgets
 * and the dialog holds the device by reference, so ApplyChanges must run while both are alive.
 */
#include "ScanOptionsDialog.h"

#include "CommandButton.h"
#include "Scanner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

ScanOptionsDialog::ScanOptionsDialog(cv::ScanDevice& device, QWidget* parent)
    : QDialog(parent)
    , m_device(device)
{
    setObjectName(QStringLiteral("frmScanOptions"));
    setWindowTitle(QStringLiteral("Scan Options"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Scanner: ") + device.Name(), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #3d5e6d;"));
    outer->addWidget(heading);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* form = new QFormLayout(inner);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);

    for (const cv::ScanOption& o : device.Options()) {
        // A group is only a heading: it gets no Row, and it stays even when its options are all
        // skipped.
        if (o.kind == cv::ScanOption::Kind::Group) {
            auto* group = new QLabel(o.title, inner);
            group->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 6px;"));
            form->addRow(group);
            continue;
        }
        // Left out are options that cannot be set now, buttons, which hold no value to edit, and
        // options without a starting value.
        if (!o.active || !o.settable || o.kind == cv::ScanOption::Kind::Button || !o.value.isValid())
            continue;
        Row row;
        // The device's index, not the place in m_rows; skipped options make the two differ.
        row.index = o.index;
        row.initial = o.value;
        QWidget* editor = nullptr;
        if (o.kind == cv::ScanOption::Kind::Bool) {
            auto* box = new QCheckBox(inner);
            box->setChecked(o.value.toBool());
            row.read = [box] { return QVariant(box->isChecked()); };
            editor = box;
        } else if (!o.choices.isEmpty()) {
            // Choices are tested before the number kinds, so an Int option with a list gets a
            // combo box, not a spin box.
            auto* combo = new QComboBox(inner);
            combo->addItems(o.choices);
            const QString current = o.kind == cv::ScanOption::Kind::String ? o.value.toString()
                                                                            : QString::number(o.value.toDouble());
            // Numbers are matched as text: 300.0 becomes "300" and finds that entry. indexOf gives
            // -1 for no match, which is raised to 0, the first entry.
            combo->setCurrentIndex(std::max<qsizetype>(0, o.choices.indexOf(current)));
            const auto kind = o.kind;
            row.read = [combo, kind] {
                // The text is turned back into the option's kind, so "300" of an Int option reads
                // as the integer 300.
                const QString text = combo->currentText();
                if (kind == cv::ScanOption::Kind::Int)
                    return QVariant(text.toInt());
                if (kind == cv::ScanOption::Kind::Fixed)
                    return QVariant(text.toDouble());
                return QVariant(text);
            };
            editor = combo;
        } else if (o.kind == cv::ScanOption::Kind::Int) {
            auto* spin = new QSpinBox(inner);
            // The range must be set before the value: a spin box starts at 0 to 99 and would cut
            // 300 down to 99.
            spin->setRange(o.hasRange ? static_cast<int>(o.minimum) : std::numeric_limits<int>::min(),
                o.hasRange ? static_cast<int>(o.maximum) : std::numeric_limits<int>::max());
            if (o.step > 0)
                spin->setSingleStep(static_cast<int>(o.step));
            spin->setValue(o.value.toInt());
            row.read = [spin] { return QVariant(spin->value()); };
            editor = spin;
        } else if (o.kind == cv::ScanOption::Kind::Fixed) {
            auto* spin = new QDoubleSpinBox(inner);
            spin->setDecimals(1);
            // Without a range, plus and minus 1e9 serve as limits. Here too the range comes before
            // the value, as the default ends at 99.99.
            spin->setRange(o.hasRange ? o.minimum : -1e9, o.hasRange ? o.maximum : 1e9);
            if (o.step > 0)
                spin->setSingleStep(o.step);
            spin->setValue(o.value.toDouble());
            row.read = [spin] { return QVariant(spin->value()); };
            editor = spin;
        } else {
            // Whatever is left, such as a string without choices, is edited as plain text.
            auto* line = new QLineEdit(o.value.toString(), inner);
            row.read = [line] { return QVariant(line->text()); };
            editor = line;
        }
        // An unnamed option with index 7 is called "option7".
        editor->setObjectName(o.name.isEmpty() ? QStringLiteral("option%1").arg(o.index) : o.name);
        editor->setToolTip(o.description);
        form->addRow(o.title.isEmpty() ? o.name : o.title, editor);
        m_rows << row;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the caption changes; the button keeps its accept role, so it still ends in accept().
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Scan"));
    for (QAbstractButton* b : buttons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b))
            cv::StyleCommandButton(p);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(420, 460);
}

void ScanOptionsDialog::ApplyChanges()
{
    for (const Row& row : m_rows) {
        const QVariant now = row.read();
        // Untouched options are not sent. The initial value is not updated, so a second call would
        // send the same changes again.
        if (now != row.initial)
            m_device.SetOption(row.index, now);
    }
}

std::function<bool(QWidget*, cv::ScanDevice&)>& OrganizerScanOptionsHook()
{
    // Empty until someone assigns through the returned reference; one hook serves all callers.
    static std::function<bool(QWidget*, cv::ScanDevice&)> hook;
    return hook;
}

bool ShowScanOptions(QWidget* owner, cv::ScanDevice& device)
{
    // A set hook replaces the dialog altogether, and its answer is returned as it is.
    if (OrganizerScanOptionsHook())
        return OrganizerScanOptionsHook()(owner, device);
    ScanOptionsDialog dialog(device, owner);
    // Cancelling returns before ApplyChanges, so no option is set.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyChanges();
    return true;
}
