#pragma once

#include <QAccessibleWidget>
#include <vector>

class QObject;
class QString;
class TImage;
struct ImageCells;

// What assistive tools read of a picture with cells: a table of named cells, each pressable where
// the picture takes presses. These only answer; what changed is told by the picture's announcer.

// "row R, column C, " and the program's words for the cell; both from 0.
QString cellName(const ImageCells& cells, int row, int column);

// A picture with cells in the active window where no control has the focus stands for the focus,
// so that a screen reader reads it, and its news, as the window opens.
bool standsForTheFocus(const TImage* image);

class ImageAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ImageAccessible(TImage* image);
    ~ImageAccessible() override;

    TImage* image() const;
    const ImageCells* cells() const;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // A cell's place on the screen, in global logical pixels.
    QRect cellRect(int row, int column) const;

    // The cell as a new object that says, as its description, what a press did. The object it
    // replaces stays, off the screen, until the next renewal: a reader asking where the focus was
    // before still finds its row.
    QAccessibleInterface* renewCell(int row, int column, const QString& note);
    // The picture's one notification object, now saying these words.
    QAccessibleInterface* notice(const QString& words);

private:
    mutable std::vector<QAccessible::Id> m_cellIds;
    QAccessible::Id m_renewed = 0;
    QAccessible::Id m_notice = 0;
};
