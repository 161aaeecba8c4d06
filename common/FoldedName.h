#pragma once

#include <QString>

#include <cstddef>

// A name or path as a hash key that ignores letter case, as the disc and
// the file-system layer find names: two keys are equal when their texts
// compare equal without regard to case. The hash folds each letter as it
// goes, so no folded copy of the text is made for a lookup.
struct FoldedName {
    QString text;

    friend bool operator==(const FoldedName& a, const FoldedName& b)
    {
        return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    }
};

size_t qHash(const FoldedName& key, size_t seed = 0);
