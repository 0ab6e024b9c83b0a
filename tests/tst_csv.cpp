/*
 * Tests the CSV helpers: writing records and tables, parsing under limits on records and fields,
 * and guessing the separator. A written field is quoted only when it holds a comma, quote, CR or
 * LF, and each record ends with CR LF. readsBackWhatItWrites sends the same rows through table and
 * then parse, showing that writing and reading agree.
 */
#include "files/Csv.h"

#include <QTest>

// Fields are quoted exactly when they must be, and quotes inside are doubled; reading takes back what
// writing gives and is lenient, and bounded, with what spreadsheets and people write.
class TstCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void records_data();
    void records();
    // Reuses the writing cases so every record that can be written is also read back.
    void readsBackWhatItWrites_data() { records_data(); }
    void readsBackWhatItWrites();
    void parse_data();
    void parse();
    void bounds();
    void separator_data();
    void separator();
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
    // table concatenates the records, so two copies of a record give its line twice.
    QCOMPARE(Csv::table({fields, fields}), line + line);
}

void TstCsv::readsBackWhatItWrites() {
    QFETCH(QStringList, fields);
    if (fields.isEmpty())
        fields << QString(); // an empty line is one empty field
    QList<QStringList> read;
    // A second record after the data shows that a quoted line end inside a field does not end the
    // record early; the record limit of 10 is never reached.
    QVERIFY(Csv::parse(Csv::table({fields, {"next"}}), u',', &read, 10));
    QCOMPARE(read, (QList<QStringList>{fields, {"next"}}));
}

void TstCsv::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    using R = QList<QStringList>;
    QTest::newRow("LF, CR and CR LF ends") << "a,b\nc\rd\r\ne" << R{{"a", "b"}, {"c"}, {"d"}, {"e"}};
    QTest::newRow("a line end at the end adds nothing") << "a\r\n" << R{{"a"}};
    QTest::newRow("empty lines are empty records") << "a\n\n\nb" << R{{"a"}, {""}, {""}, {"b"}};
    QTest::newRow("separator at the end") << "a,\nb," << R{{"a", ""}, {"b", ""}};
    QTest::newRow("quoted line break and separator") << "\"x\r\ny,z\",2\n3" << R{{"x\r\ny,z", "2"}, {"3"}};
    // Two quotes make a quoted empty field, and four quotes make a quoted field holding one quote.
    QTest::newRow("quoted empty field") << "\"\",\"\"\"\"" << R{{"", "\""}};
    QTest::newRow("quote inside an unquoted field") << "5\" disk,b" << R{{"5\" disk", "b"}};
    QTest::newRow("text after a closing quote") << "\"ab\"cd,e" << R{{"abcd", "e"}};
    QTest::newRow("a quote never closed runs to the end") << "a,\"open\nb,c" << R{{"a", "open\nb,c"}};
    QTest::newRow("a lone quote") << "\"" << R{{""}};
    QTest::newRow("empty text") << "" << R{};
}

void TstCsv::parse() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QList<QStringList> read;
    QVERIFY(Csv::parse(text, u',', &read, 100));
    QCOMPARE(read, records);
}

// The fourth argument caps the record count. Three lines with a trailing line end are three
// records and pass. A fourth record makes parse return false, and afterwards read holds three
// records.
void TstCsv::bounds() {
    QList<QStringList> read;
    QVERIFY(Csv::parse(QStringLiteral("1\n2\n3\n"), u',', &read, 3));
    QCOMPARE(read.size(), 3);
    QVERIFY(!Csv::parse(QStringLiteral("1\n2\n3\n4"), u',', &read, 3));
    QCOMPARE(read.size(), 3);
    // Fields past the limit are dropped, the record and the next one kept.
    QVERIFY(Csv::parse(QStringLiteral("a,b,c,d\ne"), u',', &read, 10, 2));
    QCOMPARE(read, (QList<QStringList>{{"a", "b"}, {"e"}}));
}

// A first line with one comma, one semicolon and one TAB guesses comma, and separators inside
// quotes are not counted. Text with no separator at all falls back to comma.
void TstCsv::separator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("comma") << "PG,Slug;x\tz" << QChar(u',');
    QTest::newRow("semicolon") << "PG;Slug;Time\n1,5" << QChar(u';');
    QTest::newRow("tab") << "PG\tSlug\n" << QChar(u'\t');
    QTest::newRow("only inside quotes") << "\"a,b\";c" << QChar(u';');
    QTest::newRow("none") << "Slug" << QChar(u',');
}

void TstCsv::separator() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QCOMPARE(Csv::guessSeparator(text), separator);
}

QTEST_GUILESS_MAIN(TstCsv)
#include "tst_csv.moc"
