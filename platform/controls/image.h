#pragma once

#include "platform/canvas.h"
#include "platform/controls/control.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QPainter;

// The grid of cells that a picture shows, as SetCells and SetCellsNote gave it.
struct ImageCells {
    int rows = 0;
    int columns = 0;
    int cellWidth = 0; // picture pixels, from the picture's top-left corner
    int cellHeight = 0;
    std::function<std::string(int row, int column)> describe; // both from 1
    std::function<std::string()> note; // said on coming to the board, as SetCellsNote has it
    std::function<std::string(int glance, int row, int column)> glance; // as SetCellsGlance has it
};

// A picture that the program draws on; it shows the picture unscaled at its top-left corner, each
// of its pixels on the same whole number of device pixels.
class TImage : public QWidget, public TControl {
    Q_OBJECT

public:
    // How a cell came to be pressed.
    enum class PressedBy { Key, Pointer, Tool };

    explicit TImage(QWidget* parent = nullptr);

    TMouseEvent OnMouseDown;

    // Made on first use, white and exactly the size of the control.
    TCanvas* Canvas();
    // With every drawing call in it.
    const QImage* Picture() const;

    void setProperty(PropertyReader& r) override;

    // For assistive tools: the picture is a grid of rows x columns cells of cellWidth x
    // cellHeight picture pixels from its top-left corner, and describe(row, column), both from 1,
    // says in the program's words what stands in a cell. Where OnMouseDown is set, a cell can be
    // pressed: a left press at its centre.
    void SetCells(int rows, int columns, int cellWidth, int cellHeight,
                  std::function<std::string(int row, int column)> describe);
    const ImageCells* cells() const;
    // What coming to the board adds, for assistive tools, after the cursor's cell: whose turn it
    // is, say, in the program's words. Empty by default.
    void SetCellsNote(std::function<std::string()> note);
    // What the press being handled did, for assistive tools, in the program's words after the
    // cell's new ones: "krizik to move", "taken, X to move". Told from OnMouseDown before anything
    // that may open a box or end the program; a press the program says nothing of adds nothing.
    void TellPress(const std::string& words) { emit pressTold(QString::fromStdString(words)); }

    // What the keys R, C, D and L say on the board, the cursor's cell given both from 1: its row,
    // its column, the two diagonals through it, the last move. Said at once, cutting what a
    // screen reader was saying; nothing is drawn.
    enum Glance { glRow, glColumn, glDiagonals, glLastMove };
    void SetCellsGlance(std::function<std::string(int glance, int row, int column)> glance);
    // News for assistive tools, in the program's words, told as it comes.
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

    // A left press at the centre of a cell of the grid, both from 0, as the keys and assistive
    // tools press it.
    void pressCell(int row, int column, PressedBy by);

signals:
    // What the picture shows may have changed within this rectangle of picture pixels.
    void cellsChanged(const QRect& picture);
    // The keyboard's cursor moved, came to show or went.
    void cursorChanged();
    // A key tried to move the cursor past the edge of the grid.
    void cursorBumped();
    // A cell is being pressed, before the program's handler runs; it may open a box or end the
    // program.
    void cellPressed(int row, int column, TImage::PressedBy by);
    // News of the game for assistive tools, in the program's words; a later piece of news
    // replaces one not yet heard.
    void told(const QString& words);
    // What the press being handled did, as the program's handler says it.
    void pressTold(const QString& words);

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
    bool glance(int key); // whether the program says anything for it
    void setKeyed(bool keyed);
    void updateCursor(); // where it shows, and the news that it changed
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
