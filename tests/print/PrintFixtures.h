#pragma once

#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

// What the printing tests share: counting the pages of a PDF, a realistic rundown, a small page.
namespace PrintFixtures {

// Pages of a PDF: pdfinfo when there is one, else the page objects counted in the file.
inline int pdfPages(const QString& path) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished();
        const auto m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A realistic rundown: stories, a break every 10 rows, a skipped row every 7, now and then a long slug.
inline QStringList rundownRows(int n) {
    QStringList rows;
    for (int i = 1; i <= n; ++i) {
        if (i % 10 == 0) {
            rows << QStringLiteral("Break");
            continue;
        }
        const QString slug = i % 6 == 0 ? QStringLiteral("Council votes on the harbour plan after a night of protests "
                                                         "outside the town hall, live from the square")
                                        : QStringLiteral("Story %1").arg(i);
        rows << QStringLiteral("%1|%2|n|d|Ann|VO/SOT|Nat|OTS|1:%3||%4|")
                    .arg(i)
                    .arg(slug)
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(i % 7 == 0 ? QStringLiteral("*SKIP") : QString());
    }
    return rows;
}

inline QPageLayout a5Landscape() {
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(36, 36, 36, 36));
}

} // namespace PrintFixtures
