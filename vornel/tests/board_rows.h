#pragma once

// The board written as rows of text, for the tests.

#include "vornel/main_form.h"

#include <QStringList>

// Ten rows of ten: 'x' a cross, 'o' a circle, '*' both, '.' nothing; rows and cells not given
// are empty.
inline void setBoard(const QStringList& rows)
{
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            const QChar ch = rows.value(r - 1).leftJustified(10, '.').at(c - 1);
            cells[r - 1][c - 1].hasCross = ch == 'x' || ch == '*';
            cells[r - 1][c - 1].hasCircle = ch == 'o' || ch == '*';
        }
}
