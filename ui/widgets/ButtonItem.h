#pragma once

#include <QGraphicsProxyWidget>

namespace widgets {

// A button's item in the window's scene, which keeps the looks its button comes back to. A switch
// of screens changes a dozen buttons between the same two looks (chosen or not, another caption),
// and at a scale near 3 (a 4K screen) Qt's style sheet strokes each rounded border and fills each
// gradient as curves, a fifth of the work of such a switch. Qt paints every look onto the screen
// as ever; the second time a look is painted over the same pixels, those screen pixels are kept,
// and from then on they are copied back instead. A look is known by everything its pixels depend
// on, what lies beneath it included, so the copy is the very pixels Qt paints. What is kept is
// bounded, the least recently shown going first. A button not painted whole (clipped, off the
// screen) or by a painter this cannot read back (not the screen's raster picture, not a plain
// scale and translation, not opaque) is left to Qt.
class ButtonItem : public QGraphicsProxyWidget {
  public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // How many looks were copied from the screen to be kept, for tests.
    static int looksKept();

  private:
    // The window's first frame paints every button: no look is looked at then.
    bool paintedBefore_ = false;
};

}  // namespace widgets
