#include "ui/widgets/ButtonItem.h"

#include <cmath>

#include <QCache>
#include <QHashFunctions>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include "ui/Look.h"

namespace widgets {

namespace {

// The looks kept, in bytes: both looks of every button a switch of screens changes, on a 4K
// screen, take some 7 MB.
constexpr qsizetype kKeptBytes = qsizetype{16} << 20;
// Looks seen once are remembered by their keys alone, up to this many.
constexpr qsizetype kSeenKeys = 1024;

QCache<QString, QImage>& kept() {
    static QCache<QString, QImage> looks(kKeptBytes);
    return looks;
}

QSet<QString>& seen() {
    static QSet<QString> keys;
    return keys;
}

int looksKeptCount = 0;

QString number(double value) {
    return QString::number(value, 'g', 17);
}

// Everything the button's pixels depend on: its caption, font, colours and state, the look of
// the window and the style sheet's properties, its size, and the scale and fraction of a screen
// pixel it is painted at.
QString keyOf(const QPushButton& button, const QPainter& painter, const QTransform& device,
              QPointF fraction) {
    QStringList parts{button.text(),
                      button.font().key(),
                      QString::number(button.width()),
                      QString::number(button.height()),
                      QString::number(static_cast<int>(ui::currentLook())),
                      QString::number(button.isEnabled()),
                      QString::number(button.isChecked()),
                      QString::number(button.isDown()),
                      QString::number(button.isFlat()),
                      QString::number(button.underMouse()),
                      QString::number(button.hasFocus()),
                      QString::number(button.isActiveWindow()),
                      QString::number(static_cast<int>(button.layoutDirection())),
                      QString::number(static_cast<int>(painter.renderHints())),
                      number(device.m11()),
                      number(device.m22()),
                      number(fraction.x()),
                      number(fraction.y())};
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role :
             {QPalette::ButtonText, QPalette::Button, QPalette::Window, QPalette::WindowText}) {
            parts << QString::number(button.palette().color(group, role).rgba());
        }
    }
    for (const QByteArray& name : button.dynamicPropertyNames()) {
        parts << QString::fromLatin1(name) << button.property(name.constData()).toString();
    }
    return parts.join(QChar(0x1F));
}

// The screen's picture the painter paints into, when it is one this can read and copy to.
QImage* screenOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        engine->paintDevice() == nullptr || engine->paintDevice()->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* screen = static_cast<QImage*>(engine->paintDevice());
    return screen->depth() == 32 ? screen : nullptr;
}

// Whether the painter may paint every pixel of the area: what it paints is then all of the look.
bool paintsWhole(QPainter& painter, const QRect& pixels) {
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty() && !(QRegion(pixels) - system).isEmpty()) {
        return false;
    }
    return !painter.hasClipping() ||
           (QRegion(pixels) - painter.deviceTransform().map(painter.clipRegion())).isEmpty();
}

// The pixels of the screen within the area, hashed.
size_t hashOf(const QImage& screen, const QRect& area) {
    size_t hash = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        hash = qHashBits(screen.constScanLine(y) + area.left() * 4, area.width() * 4, hash);
    }
    return hash;
}

}  // namespace

int ButtonItem::looksKept() {
    return looksKeptCount;
}

void ButtonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (!paintedBefore_) {
        paintedBefore_ = true;
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    const auto* button = qobject_cast<const QPushButton*>(this->widget());
    const QTransform device = painter->deviceTransform();
    QImage* screen = screenOf(*painter);
    const QRectF area = rect();
    if (button == nullptr || !button->isVisible() || screen == nullptr ||
        !option->exposedRect.contains(area) || device.type() > QTransform::TxScale ||
        device.m11() <= 0 || device.m22() <= 0 ||
        (painter->worldTransform().inverted() * device).type() > QTransform::TxScale ||
        painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    // Every screen pixel the button may paint.
    const QRect pixels = device.mapRect(area).toAlignedRect();
    if (!screen->rect().contains(pixels) || !paintsWhole(*painter, pixels)) {
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    const QPointF origin = device.map(area.topLeft());
    const QPointF fraction(origin.x() - std::floor(origin.x()),
                           origin.y() - std::floor(origin.y()));
    // What lies beneath the button is kept with its look: the look is then the very pixels that
    // painting the button over it gives.
    const QString key = keyOf(*button, *painter, device, fraction) + QChar(0x1F) +
                        QString::number(hashOf(*screen, pixels)) + QChar(0x1F) +
                        QString::number(static_cast<int>(screen->format()));

    if (const QImage* look = kept().object(key)) {
        // Copied with a transform that takes the look's pixels one to one to the device's pixels.
        const QTransform worldToDevice = painter->worldTransform().inverted() * device;
        painter->save();
        painter->setWorldTransform(QTransform::fromTranslate(pixels.x(), pixels.y()) *
                                   worldToDevice.inverted());
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(QPointF(0, 0), *look);
        painter->restore();
        return;
    }
    // Painted by Qt onto the screen as ever; a look shown the second time is then copied from
    // the screen to be kept. Most looks are never shown again, and the window's first frame
    // keeps its time and memory.
    QGraphicsProxyWidget::paint(painter, option, widget);
    if (!seen().contains(key)) {
        if (seen().size() >= kSeenKeys) {
            seen().clear();
        }
        seen().insert(key);
        return;
    }
    seen().remove(key);
    auto* look = new QImage(screen->copy(pixels));
    ++looksKeptCount;
    kept().insert(key, look, qMax<qsizetype>(look->sizeInBytes(), 1));
}

}  // namespace widgets
