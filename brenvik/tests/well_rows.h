#pragma once

// The well written as rows of text, for the tests: "20 #########." is row 20, its cells from the
// left, '#' a filled one.

#include "brenvik/main_form.h"

#include <QStringList>
#include <QTest>

// The border three cells deep, filled, as the form makes it, and the well as the rows given:
// the rows not named are empty.
inline void setWell(const QStringList& rows)
{
    for (auto& column : field.cells)
        for (std::int32_t& cell : column)
            cell = 1;
    for (int s = 1; s <= 10; ++s)
        for (int t = 1; t <= 20; ++t)
            field(s, t) = 0;
    for (const QString& line : rows) {
        const int t = line.section(' ', 0, 0).toInt();
        const QString cells = line.section(' ', 1);
        QVERIFY2(t >= 1 && t <= 20 && cells.size() == 10, qPrintable(line));
        for (int s = 1; s <= 10; ++s)
            field(s, t) = cells[s - 1] == '#' ? 1 : 0;
    }
}

// The well's rows that hold anything, in the form setWell takes; '?' a cell neither 0 nor 1.
inline QStringList filledRows()
{
    QStringList rows;
    for (int t = 1; t <= 20; ++t) {
        QString cells;
        for (int s = 1; s <= 10; ++s)
            cells += field(s, t) == 0 ? '.' : field(s, t) == 1 ? '#' : '?';
        if (cells != "..........")
            rows << QString::number(t) + " " + cells;
    }
    return rows;
}
