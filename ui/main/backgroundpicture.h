// SPDX-License-Identifier: MIT
#pragma once
// A picture drawn from a vector file at its natural size, from the top-left corner, with texts
// painted over it.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QSvgRenderer>
#include <QWidget>
#include <vector>

namespace korvan {

// A text on the picture: its baseline starts at `origin`, or is centred on it. Where the face
// found for `font` is wider than the design's, the text is made smaller to keep within `width`.
// `ground` is painted first at each of `groundOffsets`, as a shadow or an outline.
struct PaintedText {
    QString text;
    QFont font;
    QPointF origin;
    qreal width = 0;
    bool centred = false;
    QColor colour;
    QColor ground;
    std::vector<QPointF> groundOffsets;
};

// Rendered again whenever the device pixel ratio changes, so it stays crisp on any screen. It
// takes neither focus nor mouse events: the widgets in front of it do.
class BackgroundPicture : public QWidget {
    Q_OBJECT

  public:
    explicit BackgroundPicture(const QString& file, QWidget* parent = nullptr);

    QSize pictureSize() const { return renderer_.defaultSize(); }
    bool isValid() const { return renderer_.isValid(); }

    // Adds a text, its font fitted to its width.
    void AddText(PaintedText text);
    // The texts as they are painted, fitted fonts included.
    const std::vector<PaintedText>& texts() const { return texts_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSvgRenderer renderer_;
    QPixmap cache_;  // the picture at the ratio it was last drawn for
    std::vector<PaintedText> texts_;
};

}  // namespace korvan
