#pragma once

// The well written as rows of text, for the tests: "20 #########." is row 20, its cells from the
// left, '#' a filled one.

#include "brenvik/well.h"

#include <QStringList>
#include <QTest>

// The border three cells deep, filled, as the form makes it, and the well as the rows given:
// the rows not named are empty.
inline void fillWell(Well& well, const QStringList& rows)
{
    for (auto& column : well.cells)
        for (std::int32_t& cell : column)
            cell = 1;
    for (int s = 1; s <= 10; ++s)
        for (int t = 1; t <= 20; ++t)
            well(s, t) = 0;
    for (const QString& line : rows) {
        const int t = line.section(' ', 0, 0).toInt();
        const QString cells = line.section(' ', 1);
        QVERIFY2(t >= 1 && t <= 20 && cells.size() == 10, qPrintable(line));
        for (int s = 1; s <= 10; ++s)
            well(s, t) = cells[s - 1] == '#' ? 1 : 0;
    }
}

// The well's rows that hold anything, in the form fillWell takes; '?' a cell neither 0 nor 1.
inline QStringList filledRows(const Well& well)
{
    QStringList rows;
    for (int t = 1; t <= 20; ++t) {
        QString cells;
        for (int s = 1; s <= 10; ++s)
            cells += well(s, t) == 0 ? '.' : well(s, t) == 1 ? '#' : '?';
        if (cells != "..........")
            rows << QString::number(t) + " " + cells;
    }
    return rows;
}
