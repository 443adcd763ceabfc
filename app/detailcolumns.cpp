#include "app/detailcolumns.h"

#include "scan/listitem.h"
#include "scan/listorder.h"
#include "scan/listtexts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace pelmaris::app {

namespace {

using scan::ListItem;

// The widest of the digits in `digits`, in the given metrics.
QChar widestDigit(const QString &digits, const QFontMetrics &metrics)
{
    QChar widest(u'0');
    int advance = -1;
    for (const QChar c : digits) {
        if (c.isDigit() && metrics.horizontalAdvance(c) > advance) {
            widest = c;
            advance = metrics.horizontalAdvance(c);
        }
    }
    return widest;
}

QString withDigit(QString text, QChar digit)
{
    for (QChar &c : text)
        if (c.isDigit())
            c = digit;
    return text;
}

} // namespace

QStringList widestDetailTexts(int column, const QFontMetrics &metrics, const QLocale &locale)
{
    // The counts are written in the locale's digits (all ten in 1,234,567,890), the time in
    // the ASCII ones.
    const QChar countDigit = widestDigit(scan::formatCount(1234567890, locale), metrics);
    switch (column - 1) {
    case ListItem::Format:
        // The names the decoders' formats are listed under.
        return {QStringLiteral("bmp"),  QStringLiteral("png"),  QStringLiteral("jpeg"),
                QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("wmphoto"),
                QStringLiteral("other")};
    case ListItem::ByteSize:
        // Ten digits: a byte count below 10 GB, far beyond any picture.
        return {withDigit(scan::formatCount(9999999999, locale), countDigit)};
    case ListItem::Width:
    case ListItem::Height:
        // Seven digits: beyond the sides any decoder here accepts.
        return {withDigit(scan::formatCount(9999999, locale), countDigit)};
    case ListItem::Modified:
        return {withDigit(scan::formatFileTime(platform::LocalTime{9999, 12, 31, 23, 59, 59}),
                          widestDigit(QStringLiteral("0123456789"), metrics))};
    default:
        return {};
    }
}

QStringList detailCaptionForms(int column)
{
    QStringList forms;
    for (const int sortColumn : {0, column + 1, -(column + 1)})
        forms << scan::sortedColumnCaptions(sortColumn).value(column);
    return forms;
}

void fitDetailColumns(QTreeView *view)
{
    QHeaderView *header = view->header();
    const QStyle *style = view->style();
    const QFontMetrics metrics(view->font());

    // A cell's text needs what the item delegate asks for it unelided.
    QStyleOptionViewItem cell;
    cell.initFrom(view);
    cell.font = view->font();
    cell.fontMetrics = metrics;
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.textElideMode = view->textElideMode();
    cell.decorationPosition = QStyleOptionViewItem::Left;
    cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    // A caption needs what the header asks for it: it measures in bold, which a section
    // can be drawn in.
    QStyleOptionHeader caption;
    caption.initFrom(header);
    caption.orientation = Qt::Horizontal;
    QFont bold = header->font();
    bold.setBold(true);
    caption.fontMetrics = QFontMetrics(bold);

    for (int column = 1; column < header->count() && column <= ListItem::SubItemCount; ++column) {
        int width = 0;
        for (const QString &text : widestDetailTexts(column, metrics)) {
            cell.text = text;
            width = std::max(
                width,
                style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), view).width());
        }
        caption.section = column;
        for (const QString &text : detailCaptionForms(column)) {
            caption.text = text;
            width = std::max(
                width, style->sizeFromContents(QStyle::CT_HeaderSection, &caption, QSize(), header)
                           .width());
        }
        header->resizeSection(column, width);
    }
}

} // namespace pelmaris::app
