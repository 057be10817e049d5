#pragma once

#include <QGraphicsProxyWidget>

namespace widgets {

// A button's item in the window's scene, which keeps the looks its button comes back to. A switch
// of screens changes a dozen buttons between the same two looks (chosen or not, another caption),
// and at a scale near 3 (a 4K screen) Qt's style sheet strokes each rounded border and fills each
// gradient as curves, a third of the time of such a switch. A look is painted by Qt as ever, the
// first time into the screen; when the button comes back to it, Qt paints it once more into a
// transparent picture on the same fraction of a screen pixel, and from then on that picture is
// laid over the screen on whole pixels. What is kept is bounded, the least recently shown going
// first. A painter this cannot reproduce (not a plain scale and translation, not opaque) is
// left to Qt.
class ButtonItem : public QGraphicsProxyWidget {
  public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // How many looks were painted into a picture, for tests.
    static int looksKept();
};

}  // namespace widgets
