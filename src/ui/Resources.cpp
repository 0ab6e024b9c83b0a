#include "ui/Resources.h"

#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace: the registration function the resource compiler makes is global.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace Resources {

void ensure() {
    [[maybe_unused]] static const bool registered = (registerResources(), true);
}

QPixmap svgPixmap(const QString& path, QSize size, qreal dpr) {
    ensure();
    QSvgRenderer svg(path);
    if (size.isEmpty())
        size = svg.defaultSize();
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace Resources
