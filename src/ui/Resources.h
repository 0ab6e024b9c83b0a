#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The program's images and texts, kept in the GUI library's resources.
namespace Resources {

// Registers the resources, once: those of a static library register only when something asks.
void ensure();

// An SVG resource drawn at `size` (its own size when empty) for a screen of pixel ratio `dpr`, so it
// stays crisp on a scaled desktop.
QPixmap svgPixmap(const QString& path, QSize size, qreal dpr);

} // namespace Resources
