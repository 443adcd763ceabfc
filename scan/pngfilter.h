#pragma once

#include <QtGlobal>

namespace pelmaris::scan {

// Undoes one PNG row's filter in place. `row` holds `length` bytes after the filter
// byte, `previous` the row above already unfiltered (zeros for the first row), `bpp`
// the bytes of one pixel rounded up to whole bytes (1 to 8). False for an unknown
// filter. Each pixel depends on the one before it, so the bytes of one pixel are taken
// together in vector lanes where the processor has them: large 16-bit pictures spend
// most of their decode here.
bool unfilterPngRow(uchar filter, uchar *row, const uchar *previous, qsizetype length, int bpp);

// The same, a byte at a time: what the one above must equal.
bool unfilterPngRowPlain(uchar filter, uchar *row, const uchar *previous, qsizetype length,
                         int bpp);

} // namespace pelmaris::scan
