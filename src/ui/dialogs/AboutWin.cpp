/*
 * Builds a fixed-size About dialog that stacks a splash picture, an enlarged bold product name, a
 * date line and muted credits in a vertical layout. The dialog deletes itself when closed, and a
 * mouse press anywhere or Escape closes it. The date line shows when the application folder was
 * last modified.
 */
#include "ui/dialogs/AboutWin.h"

#include "ui/Resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
QLabel* centred(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

AboutWin::AboutWin(const QString& appFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutWin"));
    setWindowTitle(QStringLiteral("About Kestrel Rundown"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("splash"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(Resources::svgPixmap(QStringLiteral(":/splash.svg"), QSize(), devicePixelRatioF()));

    QLabel* name = centred(QStringLiteral("Kestrel Rundown"), this, "productName");
    QFont big = name->font();
    // Scales the current size by 1.6; for example, 10 pt becomes 16 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);

    // An empty appFolder falls back to the folder of the running executable.
    const QString folder = appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : appFolder;
    QLabel* date = centred(dateLine(folder), this, "dateLine");
    QLabel* credits = centred(QStringLiteral("Rundowns for television and radio news.\n"
                                             "By the Kestrel Rundown developers. Built with Qt."),
                              this, "credits");
    // centred turns wrapping on, and the credits turn it off again so their two lines keep the
    // explicit line break and are not rewrapped.
    credits->setWordWrap(false);
    QPalette muted = credits->palette();
    // Drawing the text in the palette's placeholder colour makes the credits dimmer than the other
    // labels.
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    credits->setPalette(muted);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(picture);
    layout->addWidget(name);
    layout->addWidget(date);
    layout->addWidget(credits);
    // Fixed to the size hint only after every label is in the layout, so the dialog fits its
    // content and cannot be resized.
    setFixedSize(sizeHint());
}

QString AboutWin::dateLine(const QString& folder) {
    const QDate date = QFileInfo(folder).lastModified().date();
    // A folder that does not exist gives an invalid date, which yields an empty line rather than a
    // wrong date.
    return date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
}

void AboutWin::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

void AboutWin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Keys other than Escape keep QDialog's own handling.
    QDialog::keyPressEvent(event);
}
