#include "server/RowPosition.h"

namespace {
constexpr char16_t kDigits[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kBase = 36;

int digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return 10 + (u - u'a');
    return 0; // keys are only ever made here; anything else sorts as the lowest digit
}

void spreadInto(const QString& low, const QString& high, int count, QStringList& out) {
    if (count <= 0)
        return;
    const QString mid = RowPosition::between(low, high);
    const int left = (count - 1) / 2;
    spreadInto(low, mid, left, out);
    out.append(mid);
    spreadInto(mid, high, count - 1 - left, out);
}
} // namespace

QString RowPosition::between(QStringView low, QStringView high) {
    QString out;
    qsizetype i = 0;
    // The shared start, `low` read as padded with the lowest digit.
    if (!high.isEmpty()) {
        while (i < high.size() && (i < low.size() ? low[i] : QChar(u'0')) == high[i]) {
            out += high[i];
            ++i;
        }
    }
    const int dl = i < low.size() ? digit(low[i]) : 0;
    const int dh = i < high.size() ? digit(high[i]) : kBase;
    if (dh - dl > 1) {
        out += QChar(kDigits[(dl + dh) / 2]);
        return out;
    }
    // Neighbouring digits. When `high` goes on, its digit alone already sorts before it and after `low`.
    if (i + 1 < high.size()) {
        out += high[i];
        return out;
    }
    // Otherwise keep `low`'s digit and find room after the rest of `low`.
    out += QChar(kDigits[dl]);
    out += between(i + 1 < low.size() ? low.sliced(i + 1) : QStringView(), QStringView());
    return out;
}

QStringList RowPosition::spread(const QString& low, const QString& high, int count) {
    QStringList out;
    out.reserve(std::max(0, count));
    spreadInto(low, high, count, out);
    return out;
}
