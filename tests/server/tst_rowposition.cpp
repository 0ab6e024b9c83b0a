/*
 * Tests the row-order keys from RowPosition only through their results. between must return a
 * valid key that sorts strictly between its neighbours, with an empty string meaning no neighbour
 * on that side. spread must return the requested count of ascending keys within a length limit,
 * and 300 insertions into one narrowing gap must never break order.
 */
#include "server/RowPosition.h"

#include <QTest>

// Row order on the server rests on these keys: any two neighbours must leave room for a row between
// them, however often people insert at the same place.
class TstRowPosition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void betweenSortsBetween_data();
    void betweenSortsBetween();
    void spreadStaysShortAndOrdered_data();
    void spreadStaysShortAndOrdered();
    void insertingAtOnePlaceForeverKeepsOrder();
};

namespace {
// A key ending in '0' could leave no room below it: nothing sorts strictly between "a" and "a0"
// when '0' is the lowest character used.
bool validKey(const QString& k) {
    return !k.isEmpty() && !k.endsWith(u'0');
}
} // namespace

void TstRowPosition::betweenSortsBetween_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    // An empty low compares below every non-empty key, so low < mid holds on its own; an empty
    // high has no upper check.
    QTest::newRow("empty rundown") << QString() << QString();
    QTest::newRow("before the first") << QString() << QStringLiteral("i");
    QTest::newRow("before the lowest digit but one") << QString() << QStringLiteral("1");
    QTest::newRow("before a key starting with zeros") << QString() << QStringLiteral("001");
    QTest::newRow("after the last") << QStringLiteral("i") << QString();
    QTest::newRow("after the highest digit") << QStringLiteral("zz") << QString();
    QTest::newRow("wide gap") << QStringLiteral("a") << QStringLiteral("k");
    QTest::newRow("neighbouring digits") << QStringLiteral("a") << QStringLiteral("b");
    QTest::newRow("neighbours, high goes on") << QStringLiteral("a") << QStringLiteral("b5");
    // Longer keys can still sort lower: "az" is below "b" because comparison decides at the first
    // character.
    QTest::newRow("low goes on past high's length") << QStringLiteral("az") << QStringLiteral("b");
    QTest::newRow("shared start") << QStringLiteral("k3") << QStringLiteral("k4");
    QTest::newRow("high extends low") << QStringLiteral("a") << QStringLiteral("a1");
    QTest::newRow("high extends low by zeros") << QStringLiteral("a") << QStringLiteral("a001");
}

void TstRowPosition::betweenSortsBetween() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    const QString mid = RowPosition::between(low, high);
    QVERIFY2(validKey(mid), qPrintable(mid));
    QVERIFY2(low < mid, qPrintable(mid));
    if (!high.isEmpty())
        QVERIFY2(mid < high, qPrintable(mid));
}

void TstRowPosition::spreadStaysShortAndOrdered_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxLength");
    // Ten thousand keys on an empty rundown must each fit in four characters.
    QTest::newRow("a large rundown") << QString() << QString() << 10000 << 4;
    QTest::newRow("a paste between neighbours") << QStringLiteral("a") << QStringLiteral("a1") << 1000 << 6;
    // A single key after "c" with nothing above it must still be one character long.
    QTest::newRow("one row") << QStringLiteral("c") << QString() << 1 << 1;
}

void TstRowPosition::spreadStaysShortAndOrdered() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, count);
    QFETCH(int, maxLength);
    const QStringList keys = RowPosition::spread(low, high, count);
    QCOMPARE(keys.size(), count);
    QString previous = low;
    for (const QString& k : keys) {
        // previous starts at low, so the first key is checked against low and each later key
        // against the one before it.
        QVERIFY2(validKey(k) && previous < k && k.size() <= maxLength, qPrintable(previous + u' ' + k));
        previous = k;
    }
    if (!high.isEmpty())
        QVERIFY(previous < high);
}

void TstRowPosition::insertingAtOnePlaceForeverKeepsOrder() {
    // Always right after the first row, and always right before the last: the worst cases for length.
    QString low = QStringLiteral("i");
    QString high = QStringLiteral("j");
    for (int i = 0; i < 300; ++i) {
        const QString mid = RowPosition::between(low, high);
        QVERIFY2(validKey(mid) && low < mid && mid < high, qPrintable(low + u' ' + mid + u' ' + high));
        (i % 2 ? low : high) = mid;
    }
}

QTEST_GUILESS_MAIN(TstRowPosition)
#include "tst_rowposition.moc"
