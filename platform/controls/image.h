#pragma once

#include "control.h"
#include "platform/canvas.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// The grid of cells that a picture shows, as SetCells and SetCellsNote gave it.
struct ImageCells {
    int rows = 0;
    int columns = 0;
    int cellWidth = 0; // picture pixels, from the picture's top-left corner
    int cellHeight = 0;
    std::function<std::string(int row, int column)> describe; // both from 1
    std::function<std::string()> note; // said after a keyed press, as SetCellsNote has it
    // Told of every press, at a picture pixel, before the program's handler runs: from a key,
    // the pointer or an assistive tool; set by what tells assistive tools of the cells.
    mutable std::function<void(int x, int y, bool keyed)> pressWatch;

    // The describer's memory of what assistive tools were told, kept with the grid so that a new
    // grid starts untold; mutable as the describer sees the grid only through cells().
    // What each cell said when last told, row by row; empty until a tool first reads the grid.
    mutable std::vector<std::string> said;
    // The cell last told a tool as focused, from 0; -1 while none is.
    mutable int focusedRow = -1;
    mutable int focusedColumn = -1;
    // The cell whose press was told last, until the cursor leaves it.
    mutable int notedRow = -1;
    mutable int notedColumn = -1;
};

// A picture that the program draws on; it shows the picture unscaled at its top-left corner, each
// of its pixels on the same whole number of device pixels.
class TImage : public QWidget, public TControl {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    TMouseEvent OnMouseDown;

    // Made on first use, white and exactly the size of the control.
    TCanvas* Canvas();
    // With every drawing call in it.
    const QImage* Picture() const;

    void SetProperty(PropertyReader& r) override;

    // For assistive tools: the picture is a grid of rows x columns cells of cellWidth x
    // cellHeight picture pixels from its top-left corner, and describe(row, column), both from 1,
    // says in the program's words what stands in a cell. Where OnMouseDown is set, a cell can be
    // pressed: a left press at its centre.
    void SetCells(int rows, int columns, int cellWidth, int cellHeight,
                  std::function<std::string(int row, int column)> describe);
    const ImageCells* cells() const;
    // What a press through the keyboard adds, for assistive tools, after the cell's new words:
    // whose turn it is now, say, in the program's words. Empty by default.
    void SetCellsNote(std::function<std::string()> note);
    // News for assistive tools, in the program's words; a later piece of news replaces one not
    // yet heard.
    void Tell(const std::string& words) { emit told(QString::fromStdString(words)); }

    // The keyboard's cell cursor, both from 0 in the grid of SetCells. It shows over the picture,
    // never in it, only while the control has the focus and the last input was a key.
    int cursorRow() const { return m_cursorRow; }
    int cursorColumn() const { return m_cursorColumn; }
    bool cursorShown() const;

    // The part of the control, in its logical pixels, that shows a rectangle of the picture.
    QRect onScreen(const QRect& picture) const;

    // Takes a press at an exact point of the window when the point lies on the control: the form
    // hands on the presses that Qt gave the window though they lie on the picture.
    bool takePress(const QMouseEvent* event, QPointF windowPosition);

    // Once the form is created: a picture with cells that takes presses takes keys too, the
    // focus coming from Tab only.
    void takeKeysWherePressable();

signals:
    void told(const QString& words);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesKeys() const;
    QRect cursorCell() const; // in picture pixels
    void moveCursor(int row, int column);
    void setKeyed(bool keyed);
    void drawCursor(QPainter& devicePainter, int zoom) const;

    // The picture pixel under a point of the window, in the window's logical coordinates.
    QPoint pictureAt(QPointF windowPosition) const;

    QImage m_picture;
    std::unique_ptr<TCanvas> m_canvas;
    QRect m_touched; // since the last paint
    int m_cursorRow = 0;
    int m_cursorColumn = 0;
    bool m_keyed = false; // the last input to the window was a key
    std::shared_ptr<ImageCells> m_cells;
};
