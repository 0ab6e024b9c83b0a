// The CSV readers: any bytes give records that write and read back the same, and rows of twelve texts
// that a cell can hold, with the running and back times left to the timing.
#include "FuzzSupport.h"

#include "exchange/RundownCsv.h"
#include "files/Csv.h"
#include "rundown/RundownColumns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);

    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    if (Csv::parse(text, Csv::guessSeparator(text), &records, 1000)) {
        QList<QStringList> back;
        FUZZ_CHECK(Csv::parse(Csv::table(records), u',', &back, 1000));
        FUZZ_CHECK(back == records);
    }

    RundownCsv::Imported imported;
    if (RundownCsv::decode(bytes, &imported)) {
        for (const RundownCsv::Row& row : imported.rows) {
            FUZZ_CHECK(row[RundownColumns::TRT - 1].isEmpty() && row[RundownColumns::Back - 1].isEmpty());
            for (const QString& cell : row)
                FUZZ_CHECK(!cell.contains(u'\t') && !cell.contains(u'\r') && !cell.contains(u'\n'));
        }
    }
    return 0;
}
