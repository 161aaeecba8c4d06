/*
 * Hashes a name code point by code point with case folded on the way, so names differing only in
 * case get the same hash.
 */
#include "FoldedName.h"

#include <QChar>

size_t qHash(const FoldedName& key, size_t seed)
{
    // FNV-1a over the folded code points, the units the comparison folds.
    quint64 h = 0xcbf29ce484222325ULL ^ quint64(seed);
    const QChar* p = key.text.constData();
    const qsizetype n = key.text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(c), p[i + 1].unicode()));
            // A surrogate pair counts as one code point, so its low half is skipped here; an
            // unpaired half is hashed by itself.
            ++i;
        } else {
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ quint64(c)) * 0x100000001b3ULL;
    }
    return size_t(h ^ (h >> 32));
}
