/*
 * The preferences dialog. The three tab builders create the widgets, then the font and size combos
 * are filled and fill() sets every field from PrefsForm::opening. That order is required, because
 * fill() looks up indices in combos that must already hold their items. values() reads the form
 * back. accept() writes the auto-start setting to the store, then passes the values to
 * PrefsForm::accept, and reports a failed write through Dialogs when one was given.
 */
#include "ui/dialogs/PrefsWin.h"

#include "files/Settings.h"
#include "model/Globals.h"
#include "seams/Dialogs.h"
#include "timing/TimeText.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/DurationField.h"
#include "ui/dialogs/EditableList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The heading uses a bold copy of the label's own font, so it keeps the family and size of the
// other labels.
QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}
} // namespace

PrefsWin::PrefsWin(Globals& globals, EasyPrefs& prefs, Dialogs* dialogs, QWidget* parent)
    : QDialog(parent), m_globals(globals), m_prefs(prefs), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("PrefsWin"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(418, 439);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(buildDisplayTab(), QStringLiteral("Display"));
    m_tabs->addTab(buildFormatTab(), QStringLiteral("Rundown Format"));
    m_tabs->addTab(buildWritersTab(), QStringLiteral("Writers"));
    m_tabs->setCurrentIndex(0);

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    // PrefsForm::opening receives the installed families and the fallback font, and fill() applies
    // the values it returns.
    const QStringList fonts = QFontDatabase::families();
    m_fontpop->addItems(fonts);
    m_sizepop->addItems(PrefsForm::printSizes());
    fill(PrefsForm::opening(m_globals, fonts, fallbackFont()));
}

QWidget* PrefsWin::buildDisplayTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Column 0 is a 16-pixel indent under headings that span all three columns, and column 2 takes
    // the spare width.
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(2, 1);

    m_fontpop = new QComboBox(page);
    m_fontpop->setObjectName(QStringLiteral("fontpop"));
    m_fontpop->setMaxVisibleItems(20);
    m_sizepop = new QComboBox(page);
    m_sizepop->setObjectName(QStringLiteral("PopupMenu1"));

    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    grid->addWidget(sectionLabel(QStringLiteral("Display:"), page), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Font:"), page), 1, 1);
    grid->addWidget(m_fontpop, 1, 2);
    // The empty rows of 8 pixels above and below the separator set it apart from both sections.
    grid->setRowMinimumHeight(2, 8);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->setRowMinimumHeight(4, 8);
    grid->addWidget(sectionLabel(QStringLiteral("Printing:"), page), 5, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Font Size:"), page), 6, 1);
    grid->addWidget(m_sizepop, 6, 2, Qt::AlignLeft);
    // The stretching last row keeps the fields at the top of the page.
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* PrefsWin::buildFormatTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    // Column 5 takes the spare width, so the minute and second fields stay at their fixed widths
    // on the left.
    grid->setColumnStretch(5, 1);

    m_showdurmin = new DurationField(page);
    m_showdurmin->setObjectName(QStringLiteral("showdurmin"));
    m_showdurmin->setAlignment(Qt::AlignRight);
    m_showdursec = new DurationField(page);
    m_showdursec->setObjectName(QStringLiteral("showdursec"));
    m_showdursec->setAlignment(Qt::AlignLeft);
    for (DurationField* field : {m_showdurmin, m_showdursec})
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // Every change to the seconds, typed or set by fill(), goes through clampSecondsField. The
    // text is written back only when the clamped result differs, so a text that is already clamped
    // does not set itself again.
    connect(m_showdursec, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString clamped = TimeText::clampSecondsField(text);
        if (clamped != text)
            m_showdursec->setText(clamped);
    });

    grid->addWidget(sectionLabel(QStringLiteral("Backtime Show Duration:"), page), 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Min"), page), 1, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(new QLabel(QStringLiteral("Sec"), page), 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_showdurmin, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), page), 2, 2, Qt::AlignCenter);
    grid->addWidget(m_showdursec, 2, 3);
    grid->setRowMinimumHeight(3, 8);
    // Off unless asked for: a show that starts by itself surprises whoever did not expect it.
    m_autoStart = new QCheckBox(QStringLiteral("Start the show at its planned start time"), page);
    m_autoStart->setObjectName(QStringLiteral("autoStartShow"));
    // The checkbox is set from the stored setting directly; it is not part of PrefsForm::Values
    // and fill() leaves it alone.
    m_autoStart->setChecked(Settings::AutoStartShow.read(m_prefs));
    grid->addWidget(m_autoStart, 4, 0, 1, 6);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* PrefsWin::buildWritersTab() {
    auto* page = new QWidget;
    m_writers = new EditableList(page);
    m_writers->setObjectName(QStringLiteral("ListBox1"));
    auto* add = new QPushButton(QStringLiteral("+Add+"), page);
    add->setObjectName(QStringLiteral("BevelButton1"));
    auto* remove = new QPushButton(QStringLiteral("-Delete-"), page);
    remove->setObjectName(QStringLiteral("BevelButton2"));
    for (QPushButton* b : {add, remove})
        b->setAutoDefault(false); // Return in the list must not press them
    // The buttons change only the list on the page, so Cancel still drops what they did.
    connect(add, &QPushButton::clicked, m_writers, &EditableList::addEmptyRow);
    connect(remove, &QPushButton::clicked, m_writers, &EditableList::removeSelectedRow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_writers, 1);
    layout->addLayout(buttons);
    return page;
}

QString PrefsWin::fallbackFont() {
    // The family the general font resolves to, which is the name the font list carries.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

void PrefsWin::fill(const PrefsForm::Values& v) {
    // indexOf gives -1 for a size that is not listed. setCurrentIndex(-1) then leaves the combo
    // with no selection, so values() reads an empty size.
    m_sizepop->setCurrentIndex(int(PrefsForm::printSizes().indexOf(v.printSize)));
    // The match is exact and case-sensitive. An unlisted name gives -1, which leaves no font
    // selected and makes currentText empty.
    m_fontpop->setCurrentIndex(m_fontpop->findText(v.fontName, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_showdurmin->setText(v.minutes);
    m_showdursec->setText(v.seconds);
    m_writers->setRows(v.writerRows);
}

PrefsForm::Values PrefsWin::values() const {
    PrefsForm::Values v;
    v.printSize = m_sizepop->currentText();
    v.fontName = m_fontpop->currentText();
    v.minutes = m_showdurmin->text();
    v.seconds = m_showdursec->text();
    // rows() commits a writer still being typed before reading the list.
    v.writerRows = m_writers->rows();
    return v;
}

void PrefsWin::accept() {
    // Into the store before the form writes the file; untouched, the file stays as it was.
    if (m_autoStart->isChecked() != Settings::AutoStartShow.read(m_prefs))
        Settings::AutoStartShow.write(m_prefs, m_autoStart->isChecked());
    QString error;
    // A failed write is reported only when a Dialogs was given; the window closes either way.
    if (!PrefsForm::accept(values(), m_globals, m_prefs, &error) && m_dialogs)
        m_dialogs->inform(QStringLiteral("Could not write the preferences file."), error);
    QDialog::accept();
}
