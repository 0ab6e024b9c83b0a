/*
 * The show settings dialog. Its fields are seeded from a ShowSettings, with today's date standing
 * in for a missing air date and the preference length for a missing length. Each checkbox enables
 * its field. settings() writes the fields onto a copy of the original, so any member the dialog
 * does not show keeps its value.
 */
#include "ui/dialogs/ShowDialog.h"

#include "timing/TimeText.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/DurationField.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace {
// The helper sets the object name and returns the same pointer, so creating and naming a widget
// fit in one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

ShowDialog::ShowDialog(const ShowSettings& s, qint64 preferenceLength, const QDate& today, QWidget* parent)
    : QDialog(parent), m_original(s) {
    setObjectName(QStringLiteral("ShowDialog"));
    setWindowTitle(tr("Show"));

    m_name = named(new QLineEdit(s.name, this), "showName");
    m_hasDate = named(new QCheckBox(tr("On"), this), "hasAirDate");
    // An unset air date shows today, and the field stays disabled until its box is ticked.
    m_date = named(new QDateEdit(s.airDate.isValid() ? s.airDate : today, this), "airDate");
    m_date->setCalendarPopup(true);
    m_hasStart = named(new QCheckBox(tr("At"), this), "hasStart");
    // The start is held as seconds since midnight: 3600 shows 01:00:00, and an unset start shows
    // 00:00:00.
    m_start = named(new QTimeEdit(QTime(0, 0).addSecs(s.start.value_or(0)), this), "start");
    m_start->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const qint64 length = s.lengthOr(preferenceLength);
    m_minutes = named(new DurationField(this), "lengthMinutes");
    m_seconds = named(new DurationField(this), "lengthSeconds");
    m_minutes->setText(TimeText::showMinutesField(length));
    m_seconds->setText(TimeText::showSecondsField(length));
    // textEdited fires only for user edits, not for the setText calls above or inside the lambda,
    // so the clamp cannot retrigger itself.
    connect(m_seconds, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_seconds->setText(TimeText::clampSecondsField(t)); });

    // A date or start that is not set cannot be edited, and says so.
    const auto follow = [](QCheckBox* box, QWidget* field, bool on) {
        box->setChecked(on);
        field->setEnabled(on);
        // The field's initial state is set directly, because setChecked runs before the connection
        // exists; from then on, toggled keeps the field in step with its box.
        QObject::connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
    };
    follow(m_hasDate, m_date, s.airDate.isValid());
    follow(m_hasStart, m_start, s.start.has_value());

    const auto row = [this](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        if (c)
            h->addWidget(c);
        // The trailing stretch keeps each row's widgets at their natural widths, on the left.
        h->addStretch(1);
        return box;
    };
    auto* form = new QFormLayout(this);
    // The & marks give the labels Alt+letter mnemonics.
    form->addRow(tr("Show &name:"), m_name);
    form->addRow(tr("Air &date:"), row(m_hasDate, m_date));
    form->addRow(tr("Planned &start:"), row(m_hasStart, m_start));
    form->addRow(tr("&Length (min:sec):"), row(m_minutes, new QLabel(QStringLiteral(":"), this), m_seconds));
    form->addRow(okCancelButtons(this));
    closeOnEscape(this);
}

ShowSettings ShowDialog::settings() const {
    ShowSettings s = m_original;
    // simplified() trims the ends and collapses inner whitespace, so "  Late   News " becomes
    // "Late News".
    s.name = m_name->text().simplified();
    s.airDate = m_hasDate->isChecked() ? m_date->date() : QDate();
    // Milliseconds are dropped: 01:30:05 gives 5405.
    s.start =
        m_hasStart->isChecked() ? std::optional<int>(m_start->time().msecsSinceStartOfDay() / 1000) : std::nullopt;
    // The length is always taken from the fields, so the result has a length of its own even when
    // the preference length was left untouched.
    s.length = TimeText::showLengthFromFields(m_minutes->text(), m_seconds->text());
    return s;
}
