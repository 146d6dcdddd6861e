// SPDX-License-Identifier: GPL-3.0-or-later
// A hash of texts for the sets and maps that a load consults once per word.
#pragma once

#include <QHashSeed>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

// Qt hashes a text with SipHash under its random seed wherever Qt was built without the
// AES instructions, as Debian's is: on the short words of source files that costs about ten
// times FNV-1a. The seed still comes from Qt, so a table's layout differs from run to run.
struct TVXStringHash
{
    size_t operator()(QStringView text) const noexcept
    {
        size_t hash = size_t(14695981039346656037ull) ^ size_t(QHashSeed::globalSeed());
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= size_t(1099511628211ull);
        }
        return hash;
    }
};

using TVXStringSet = std::unordered_set<QString, TVXStringHash>;
template<typename Value>
using TVXStringMap = std::unordered_map<QString, Value, TVXStringHash>;
