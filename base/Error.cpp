/*
 * Reads decimal text into 64 bits and narrows it to int32_t; the throwing form relies on the
 * testing one, so both accept the same texts.
 */
#include "base/Error.h"
#include "base/Translation.h"

bool TryStrToInt(const QString& text, int32_t& value)
{
    const int n = text.size();
    int i = 0;
    bool negative = false;
    if (i < n && text[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    if (i == n) return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        v = v * 10 + (ch.unicode() - '0');
        // Stops v overflowing on long input; 2147483648 still passes here, since with a minus it
        // is INT32_MIN.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EFractalError(Tr("Error", "'%1' は整数ではありません").arg(text));
    return v;
}
