// A button's kept looks give the very pixels Qt paints, and never a look the button has left.
#include <memory>

#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "ui/Fonts.h"
#include "ui/widgets/ButtonItem.h"
#include "ui/widgets/Style.h"

namespace {

// A button in a scene of its own, as the window holds it: styled by the design's style sheet.
struct Scene {
    explicit Scene(QGraphicsProxyWidget* item) : item(item) {
        button = new QPushButton(QStringLiteral("Статистика"));
        button->setProperty("formControl", true);
        button->setStyleSheet(widgets::designStyleSheet());
        button->setFont(ui::makeFont(24));
        button->setCheckable(true);
        button->resize(180, 56);
        item->setWidget(button);
        scene.addItem(item);
        item->setPos(0, 0);
    }
    QGraphicsScene scene;
    QGraphicsProxyWidget* item;
    QPushButton* button;
};

// The scene painted as the window paints it: scaled and shifted by fractions of a pixel, over a
// background that is not plain, so that blending shows, with a margin around the button.
QImage painted(Scene& scene, double scale, QPointF shift, int blue = 90) {
    constexpr int kMargin = 16;
    QImage screen(static_cast<int>(shift.x() + 180 * scale) + 2 * kMargin,
                  static_cast<int>(shift.y() + 56 * scale) + 2 * kMargin, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            screen.setPixel(x, y, qRgb(200 + x % 40, 180 + y % 60, blue));
        }
    }
    QPainter painter(&screen);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(shift + QPointF(kMargin, kMargin));
    painter.scale(scale, scale);
    const QRectF around(-4, -4, 188, 64);
    scene.scene.render(&painter, around, around);
    return screen;
}

TEST(ButtonItem, KeepsTheLooksAButtonComesBackToAndShowsOnlyItsOwn) {
    struct Case {
        const char* what;
        double scale;
        QPointF shift;
    };
    const Case cases[] = {
        {"4K", 2.971111, QPointF(18.5, 0.25)},
        {"4K, another place", 2.971111, QPointF(113.076, 7.17)},
        {"1080p", 1.485556, QPointF(0.7, 0.3)},
        {"the design's size", 1, QPointF(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene qt(new QGraphicsProxyWidget);
        Scene kept(new widgets::ButtonItem);
        // Each button goes between looks as on a switch of screens and back, in turn: chosen,
        // another caption, then both changed back.
        const auto look = [&](bool checked, const QString& text) {
            for (Scene* scene : {&qt, &kept}) {
                scene->button->setChecked(checked);
                scene->button->setText(text);
            }
        };
        const int before = widgets::ButtonItem::looksKept();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            look(false, QStringLiteral("Статистика"));
            EXPECT_EQ(painted(kept, c.scale, c.shift), painted(qt, c.scale, c.shift));
            look(true, QStringLiteral("Статистика"));
            EXPECT_EQ(painted(kept, c.scale, c.shift), painted(qt, c.scale, c.shift));
            look(true, QStringLiteral("Выход"));
            EXPECT_EQ(painted(kept, c.scale, c.shift), painted(qt, c.scale, c.shift));
        }
        // Painted by Qt the first round, kept the second, copied the third.
        EXPECT_EQ(widgets::ButtonItem::looksKept() - before, 3);
        // What lies beneath belongs to the look: a look kept over one background is not laid
        // over another.
        EXPECT_EQ(painted(kept, c.scale, c.shift, 30), painted(qt, c.scale, c.shift, 30));
    }
}

}  // namespace
