#pragma once

#include <QDate>
#include <QDialog>

// The about window: the product name, the splash picture, the date of the application's folder in
// its long form and the credits. A click anywhere, or Escape, closes it. Deleted when closed. A dialog,
// so assistive tools announce it as one with its title.
class AboutWin : public QDialog {
    Q_OBJECT
public:
    // appFolder: the folder whose modification date is shown; empty means the application's own.
    explicit AboutWin(const QString& appFolder = QString(), QWidget* parent = nullptr);

    // The date line for a folder: the long form of its modification date in the user's locale.
    static QString dateLine(const QString& folder);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
