#pragma once

#include <QLocale>
#include <QStringList>

class QFontMetrics;
class QTreeView;

namespace pelmaris::app {

// The detail view's columns 1 to 5 (format, byte size, width, height, time) hold texts of
// a known form. Each is sized for the widest text it can show and for its caption with
// either sort mark, measured in the view's own fonts and style, so that no number is cut
// whatever the font, its size or the display's scale. Column 0 takes what is left.

// The widest texts column `column` (1 to 5) can show in the given metrics: every format
// name, or a ten-digit byte count, a seven-digit side or a time, made of the font's widest
// digit and grouped as the locale groups counts.
QStringList widestDetailTexts(int column, const QFontMetrics &metrics,
                              const QLocale &locale = QLocale());

// The caption of column `column` in each form it takes: plain and with either sort mark.
QStringList detailCaptionForms(int column);

// Sizes columns 1 to 5 of the detail view to fit those texts and captions.
void fitDetailColumns(QTreeView *view);

} // namespace pelmaris::app
