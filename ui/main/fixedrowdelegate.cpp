// SPDX-License-Identifier: MIT
#include "fixedrowdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace korvan {

namespace {

const QStyle* StyleOf(const QStyleOptionViewItem& item) {
    return item.widget != nullptr ? item.widget->style() : QApplication::style();
}

// The text's width with every digit as wide as the widest: numbers of as many digits then keep
// or lose their blank alike, whatever digits they have.
int WidthAsWidestDigits(const QFontMetrics& metrics, QString text) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
            widest = QLatin1Char(digit);
        }
    }
    for (QChar& character : text) {
        if (character.isDigit()) {
            character = widest;
        }
    }
    return metrics.horizontalAdvance(text);
}

}  // namespace

FixedRowDelegate::FixedRowDelegate(bool numbers, QObject* parent)
    : QStyledItemDelegate(parent), numbers_(numbers) {}

QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                 const QModelIndex& /*index*/) const {
    return {1, height_};
}

QRect FixedRowDelegate::TextRoom(const QStyleOptionViewItem& item) const {
    const QStyle* style = StyleOf(item);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    // The style keeps its focus frame's margin and a pixel more on either side of the text.
    const int margin =
        numbers_ ? 1 : style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, item.widget) + 1;
    return text.adjusted(margin, 0, -margin, 0);
}

QString FixedRowDelegate::ShownText(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const int room = TextRoom(item).width();
    QString text = item.text;
    if (numbers_ && text.startsWith(QLatin1Char(' ')) &&
        WidthAsWidestDigits(item.fontMetrics, text) > room) {
        text.remove(0, 1);
    }
    return item.fontMetrics.elidedText(text, item.textElideMode, room);
}

void FixedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (!numbers_) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = ShownText(option, index);
    const QRect room = TextRoom(item);
    // The style draws the row without its text (the selection, the focus), the text goes in
    // closer to the edges than the style would put it.
    item.text.clear();
    StyleOf(item)->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->drawText(room, static_cast<int>(item.displayAlignment) | Qt::TextSingleLine, text);
    painter->restore();
}

bool FixedRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // A tooltip of the row's own says more than its text.
    if (const QVariant toolTip = index.data(Qt::ToolTipRole); toolTip.isValid()) {
        QToolTip::showText(event->globalPos(), toolTip.toString(), view);
        return true;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.fontMetrics.horizontalAdvance(item.text) > TextRoom(item).width()) {
        QToolTip::showText(event->globalPos(), item.text, view);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace korvan
