#include "print/CellFont.h"

#include "grid/StyleGridStyle.h"

#include <QFontDatabase>
#include <QHash>

namespace CellFont {

QString installedFamily(const QString& requested) {
    // Asking the font database is slow and every painted cell asks: the answers are kept. Fonts
    // installed while the program runs are seen by the next run.
    static QHash<QString, QString> cache;
    const QString key = requested.toLower();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!requested.isEmpty()) {
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : installed)
            if (f.compare(requested, Qt::CaseInsensitive) == 0) {
                family = f;
                break;
            }
    }
    return *cache.insert(key, family);
}

QFont forStyle(const StyleGridStyle& style, const QString& fallbackName) {
    QFont f(installedFamily(style.FontName.isEmpty() ? fallbackName : style.FontName));
    f.setPixelSize(style.FontSize > 0 ? style.FontSize : kBasePixels);
    f.setBold(style.FontBold);
    f.setItalic(style.FontItalic);
    f.setUnderline(style.FontUnderline);
    return f;
}

} // namespace CellFont
