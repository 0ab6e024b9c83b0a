#pragma once

#include "grid/GridText.h"
#include "rundown/LeadingNumber.h"

#include <QString>
#include <QStringView>

#include <optional>

// Durations written as text: reading a Time cell, the display forms of computed times, the Time
// editor's key filter and the show-length fields. Pure functions.
namespace TimeText {

constexpr qint64 kDay = 86400;

// The number at the start of a text, read as every number of the rundown is read.
using Rundown::leadingNumber;

enum class Kind { NoTime, Invalid, Valid };
struct Reading {
    Kind kind = Kind::NoTime;
    qint64 seconds = 0;
};

// Reads a Time cell: empty = no time, no ":" = invalid, else minutes * 60 + seconds.
Reading read(QStringView text);

// The value reduced to one day: 0 .. 86,399 (negative values turn late in the day).
qint64 dayClock(qint64 value);

// "M:SS" below one hour, else "H:MM:SS", of the value reduced by the day clock.
QString display(qint64 value);
// The same, appended to a buffer (no allocation for the common short forms).
void appendDisplay(ShortText& out, qint64 value);

// The Back cell text of a back time value (show length minus the sums below), reduced by the day clock:
// hour 0 short form, 1..10 long form, 23 "-" and the short form of the rest of the day, else "?M:SS".
QString backTime(qint64 value);
void appendBackTime(ShortText& out, qint64 value);

// A displayed running total read back: "H:MM:SS" (two ":") or minutes and seconds; a trailing blank
// is ignored.
qint64 readDisplayed(QStringView text);

// The characters the key filters see for the editing keys: the control codes the old Mac keyboards
// sent, which the filters were written against. A key that types text is its own character.
enum class KeyCode : char16_t {
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Left = 28,
    Right = 29,
    Up = 30,
    Down = 31,
    Delete = 127,
};
constexpr QChar keyChar(KeyCode code) {
    return QChar(char16_t(code));
}
constexpr bool isKey(QChar key, KeyCode code) {
    return key.unicode() == char16_t(code);
}

// What the Time cell editor does with a key, given its text and caret position.
enum class KeyAction { Accept, Reject, Commit, NextCell };
KeyAction timeEditorKey(QStringView text, int caret, QChar key);

// A time as the Time editor stores it: a plain number counts seconds and is written M:SS ("90" gives
// "1:30"); a seconds part of 60 or more is refused (no value), since it would read as a different
// time than it shows. Anything else, the empty text included, is kept as typed.
std::optional<QString> typedTime(QStringView text);

// Show length fields of the preferences: minutes with at least two digits, seconds in two digits.
QString showMinutesField(qint64 showSeconds);
QString showSecondsField(qint64 showSeconds);
// The seconds field after a change: a number above 59 becomes "59".
QString clampSecondsField(const QString& text);
// Whether a key may be typed into either show length field (digits and Backspace).
bool showFieldKeyAccepted(QChar key);
// The show length from the two fields, saturated to the 32-bit range.
qint32 showLengthFromFields(QStringView minutes, QStringView seconds);

} // namespace TimeText
