#include "output/Csv.h"

#include <QTest>

// Fields are quoted exactly when they must be, and quotes inside are doubled.
class TstCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void records_data();
    void records();
};

void TstCsv::records_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"A1", "Fire downtown", "0:30"} << "A1,Fire downtown,0:30\r\n";
    QTest::newRow("comma") << QStringList{"Smith, Jones"} << "\"Smith, Jones\"\r\n";
    QTest::newRow("quote") << QStringList{"the \"big\" one"} << "\"the \"\"big\"\" one\"\r\n";
    QTest::newRow("line ends") << QStringList{"a\nb", "c\rd"} << "\"a\nb\",\"c\rd\"\r\n";
    QTest::newRow("empty fields") << QStringList{"", "", ""} << ",,\r\n";
    QTest::newRow("no fields") << QStringList{} << "\r\n";
}

void TstCsv::records() {
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(Csv::record(fields), line);
    QCOMPARE(Csv::table({fields, fields}), line + line);
}

QTEST_GUILESS_MAIN(TstCsv)
#include "tst_csv.moc"
