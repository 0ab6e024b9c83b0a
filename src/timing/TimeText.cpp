/*
 * Reads and writes the m:ss and h:mm:ss texts used for row durations, back times and the show's
 * length. read and readDisplayed turn text into seconds. appendDisplay and appendBackTime first
 * wrap seconds into one day with dayClock and then write them into a ShortText buffer, and display
 * and backTime return that buffer as a QString. timeEditorKey and typedTime check single keys and
 * finished input in the time editor, and the show-field helpers split, clamp and rejoin a length
 * kept as separate minutes and seconds fields.
 */
#include "timing/TimeText.h"

#include <algorithm>
#include <limits>

namespace TimeText {

Reading read(QStringView text) {
    if (text.isEmpty())
        return {Kind::NoTime, 0};
    // Only the first colon splits the text, and the seconds are added with no check that they stay
    // under 60.
    const qsizetype p = text.indexOf(u':');
    if (p < 0)
        return {Kind::Invalid, 0};
    const qint64 minutes = leadingNumber(text.left(p));
    const qint64 seconds = leadingNumber(text.mid(p + 1));
    return {Kind::Valid, minutes * 60 + seconds};
}

qint64 dayClock(qint64 value) {
    // % keeps the sign of the dividend, so a negative value is lifted by one day: -30 becomes kDay
    // - 30.
    const qint64 r = value % kDay;
    return r < 0 ? r + kDay : r;
}

namespace {
void appendTwoDigits(ShortText& out, qint64 v) {
    // Only the last two digits of v are written.
    out.append(char16_t(u'0' + (v / 10) % 10));
    out.append(char16_t(u'0' + v % 10));
}
// Short form of m and s: minutes without leading zeros, seconds in two digits.
void appendShort(ShortText& out, qint64 m, qint64 s) {
    out.appendNumber(quint64(m));
    out.append(u':');
    appendTwoDigits(out, s);
}
} // namespace

void appendDisplay(ShortText& out, qint64 value) {
    // Example: 65 gives 1:05, and 3725 gives 1:02:05, with hours unpadded and minutes and seconds
    // in two digits.
    const qint64 v = dayClock(value);
    const qint64 h = v / 3600, m = (v % 3600) / 60, s = v % 60;
    if (h == 0) {
        appendShort(out, m, s);
        return;
    }
    out.appendNumber(quint64(h));
    out.append(u':');
    appendTwoDigits(out, m);
    out.append(u':');
    appendTwoDigits(out, s);
}

QString display(qint64 value) {
    ShortText out;
    appendDisplay(out, value);
    return out.toString();
}

void appendBackTime(ShortText& out, qint64 value) {
    const qint64 r = dayClock(value);
    const qint64 h = r / 3600;
    // Hours 0 to 10 print as they are. Hour 23 counts as under an hour before the start, so kDay -
    // 20 gives -0:20. Any other hour is marked ? and shows only minutes and seconds.
    if (h <= 10) {
        appendDisplay(out, r);
    } else if (h == 23) {
        const qint64 early = kDay - r; // 1 .. 3600 seconds before the show starts
        out.append(u'-');
        appendShort(out, early / 60, early % 60);
    } else {
        out.append(u'?');
        appendShort(out, (r % 3600) / 60, r % 60);
    }
}

QString backTime(qint64 value) {
    ShortText out;
    appendBackTime(out, value);
    return out.toString();
}

qint64 readDisplayed(QStringView text) {
    text = text.trimmed();
    const qsizetype first = text.indexOf(u':');
    if (first >= 0) {
        const qsizetype second = text.indexOf(u':', first + 1);
        if (second >= 0) {
            // Two colons read as h:mm:ss, so 1:02:05 gives 3725. Otherwise read() applies, and
            // text with no time or no colon gives 0.
            return qint64(leadingNumber(text.left(first))) * 3600 +
                   qint64(leadingNumber(text.mid(first + 1, second - first - 1))) * 60 +
                   leadingNumber(text.mid(second + 1));
        }
    }
    const Reading r = read(text);
    return r.kind == Kind::Valid ? r.seconds : 0;
}

KeyAction timeEditorKey(QStringView text, int caret, QChar key) {
    // Backspace and the arrows that move along the text are always taken.
    if (isKey(key, KeyCode::Backspace) || isKey(key, KeyCode::Left) || isKey(key, KeyCode::Right))
        return KeyAction::Accept;
    if (isKey(key, KeyCode::Return))
        return KeyAction::Commit;
    if (isKey(key, KeyCode::Tab))
        return KeyAction::NextCell;
    const char16_t k = key.unicode();
    const qsizetype colon = text.indexOf(u':'); // 0-based; the caret sits right after it at colon + 1
    if (k >= u'0' && k <= u'5')
        return KeyAction::Accept;
    // 6 to 9 are refused only right after the colon, where the tens digit of the seconds goes:
    // text 4: with the caret at 2 rejects 7.
    if (k >= u'6' && k <= u'9')
        return (colon < 0 || caret != colon + 1) ? KeyAction::Accept : KeyAction::Reject;
    // Only one colon is allowed.
    if (k == u':')
        return colon < 0 ? KeyAction::Accept : KeyAction::Reject;
    return KeyAction::Reject;
}

namespace {
// A plain number of seconds up to some 30 years: more is a slip of the finger, not a duration.
constexpr qint64 kLongestTyped = qint64(1) << 30;
} // namespace

std::optional<QString> typedTime(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        if (text.isEmpty())
            return QString();
        // Only all-digit text is converted to seconds.
        if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return text.toString(); // no number of seconds: kept, and read as no valid time
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        // Text that fails to parse or reaches kLongestTyped gives nullopt.
        if (!ok || seconds >= kLongestTyped)
            return std::nullopt;
        ShortText out;
        // Minutes are not folded into hours: 125 gives 2:05 and 3725 gives 62:05.
        appendShort(out, seconds / 60, seconds % 60);
        return out.toString();
    }
    // Text with a colon is kept verbatim unless the seconds after the colon reach 60.
    if (leadingNumber(text.mid(colon + 1)) >= 60)
        return std::nullopt;
    return text.toString();
}

QString showMinutesField(qint64 showSeconds) {
    // At least two digits: 300 gives 05, and 3725 gives 62, with seconds field 05.
    return QString::number(showSeconds / 60).rightJustified(2, u'0');
}

QString showSecondsField(qint64 showSeconds) {
    return QString::number(showSeconds % 60).rightJustified(2, u'0');
}

QString clampSecondsField(const QString& text) {
    // Any other text is returned unchanged.
    return leadingNumber(text) > 59 ? QStringLiteral("59") : text;
}

bool showFieldKeyAccepted(QChar key) {
    return isKey(key, KeyCode::Backspace) || (key >= u'0' && key <= u'9');
}

qint32 showLengthFromFields(QStringView minutes, QStringView seconds) {
    // The sum is taken in 64 bits and clamped to the qint32 range, so an oversized value
    // saturates.
    const qint64 total = qint64(leadingNumber(minutes)) * 60 + leadingNumber(seconds);
    return qint32(std::clamp<qint64>(total, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace TimeText
