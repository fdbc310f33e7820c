/*
 * Presents a picture's grid to assistive tools as a table whose cell objects are made on demand.
 * The table keeps the QAccessible ids of its cells row by row; a cell asks the table, and through
 * it the picture, for its words, place and state each time it is read. A press goes the other way,
 * from a cell's action through the event loop to the picture's pressCell. renewCell and notice
 * prepare the object that carries the result of a press and return it, raising no event
 * themselves. The table owns the cells, the replaced cell and the notice, and deletes them in its
 * destructor.
 */
#include "platform/controls/image_accessible.h"

#include "platform/controls/image.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

// Row 0, column 2 reads "row 1, column 3, " and then the words, and describe gets the same raised
// numbers. The program's words go in last, so a "%1" among them is not taken for a place to fill.
// describe must hold a function, as calling an empty std::function throws.
QString cellName(const ImageCells& cells, int row, int column)
{
    //: a cell of a board: its row and column from 1, then the game's words for what is in it
    return QCoreApplication::translate("Board", "row %1, column %2, %3")
        .arg(row + 1)
        .arg(column + 1)
        .arg(QString::fromStdString(cells.describe(row + 1, column + 1)));
}

bool standsForTheFocus(const TImage* image)
{
    // The focus may also rest on the window itself, which counts as no control having it. A
    // picture inside a window that has the focus itself gets false here; its cursor's cell can
    // report the focus instead, through focusChild.
    const QWidget* focus = QApplication::focusWidget();
    return image->cells() && image->isActiveWindow() && (!focus || focus == image->window());
}

namespace {

// One cell, fixed to a row and column counted from 0. No QObject stands behind it, so its life is
// tied to its id: the table registers it and must delete it through QAccessible. The plain pointer
// to the table holds because the table deletes its cells before it goes.
class ImageCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    ImageCellAccessible(ImageAccessible* table, int row, int column, QString note = {})
        : m_table(table), m_row(row), m_column(column), m_note(std::move(note))
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Replaced by a new object for the same cell: still there for a reader that asks where it
    // stood, but no longer on the screen, so that no reader takes the new one for it.
    void retire() { m_retired = true; }

private:
    ImageAccessible* m_table;
    int m_row;
    int m_column;
    QString m_note; // what a keyed press did beyond the cell's words
    bool m_retired = false;
};

// What a press by the pointer or a tool's action did, for a Qt without announcements: a screen
// reader speaks a notification as it comes to show. It is the picture's, but none of its cells.
// It stands in a status bar of its own: Orca 43 speaks a notification's role, "notification",
// before its words, but not a status bar's (script_utilities.py isStatusBarNotification).
class PressNotice : public QAccessibleInterface {
public:
    explicit PressNotice(QAccessibleInterface* table);
    // The bar holds a plain pointer to this notice, so it must not outlive it.
    ~PressNotice() override { QAccessible::deleteAccessibleInterface(m_bar); }

    void say(const QString& words) { m_words = words; }

    bool isValid() const override { return m_table->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::accessibleInterface(m_bar);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_words : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface* m_table;
    QAccessible::Id m_bar = 0;
    QString m_words;
};

// The notice's status bar: the table's, holding the notice alone, with nothing to say itself.
class NoticeBar : public QAccessibleInterface {
public:
    NoticeBar(QAccessibleInterface* table, PressNotice* notice) : m_table(table), m_notice(notice)
    {
    }

    bool isValid() const override { return m_table->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The link runs upwards alone: the table counts just its cells as children, so walking down
    // from the table does not meet the bar or the notice.
    QAccessibleInterface* parent() const override { return m_table; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? m_notice : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == m_notice ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface* m_table;
    PressNotice* m_notice;
};

// The bar receives this notice while it is still being built, before m_words exists. That works
// because NoticeBar's constructor merely stores the pointer.
PressNotice::PressNotice(QAccessibleInterface* table)
    : m_table(table), m_bar(QAccessible::registerAccessibleInterface(new NoticeBar(table, this)))
{
}

} // namespace

ImageAccessible::ImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Table) {}

ImageAccessible::~ImageAccessible()
{
    // A slot holds 0 for a cell that no tool has asked for. The others must be deleted here, since
    // they point back to this table.
    for (QAccessible::Id id : m_cellIds)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    // The replaced cell is no longer in m_cellIds, so the loop above has not reached it.
    if (m_renewed)
        QAccessible::deleteAccessibleInterface(m_renewed);
    if (m_notice)
        QAccessible::deleteAccessibleInterface(m_notice);
}

TImage* ImageAccessible::image() const
{
    return static_cast<TImage*>(widget());
}

const ImageCells* ImageAccessible::cells() const
{
    return image()->cells();
}

// Answered afresh on each call, together with interface_cast, so that a picture presents itself as
// a table just while it has cells.
QAccessible::Role ImageAccessible::role() const
{
    return cells() ? QAccessible::Table : QAccessible::Client;
}

QAccessible::State ImageAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // A reader takes the focus only from an object that says it can have it.
    if (standsForTheFocus(image()))
        s.focusable = s.focused = true;
    return s;
}

void* ImageAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface && cells())
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ImageAccessible::childCount() const
{
    // 0 for a picture without cells, which makes child and childAt return null.
    return rowCount() * columnCount();
}

QAccessibleInterface* ImageAccessible::child(int index) const
{
    const int columns = columnCount();
    // Comes before the division, since without cells columns is 0. With 3 columns, index 5 is row
    // 5 / 3 = 1 and column 5 % 3 = 2.
    if (index < 0 || index >= childCount())
        return nullptr;
    return cellAt(index / columns, index % columns);
}

int ImageAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Finds only cells that already have an object; a replaced cell gives -1, as its id has left
    // the list. The check for 0 keeps a null child from matching an unused slot.
    for (std::size_t i = 0; i < m_cellIds.size(); ++i)
        if (m_cellIds[i] && QAccessible::accessibleInterface(m_cellIds[i]) == child)
            return int(i);
    return -1;
}

QAccessibleInterface* ImageAccessible::childAt(int x, int y) const
{
    // Tries the cells in order by their global rectangles, making the object of each one it
    // passes.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* cell = child(i); cell->rect().contains(x, y))
            return cell;
    return nullptr;
}

QAccessibleInterface* ImageAccessible::focusChild() const
{
    if (!image()->cursorShown())
        return nullptr;
    return cellAt(image()->cursorRow(), image()->cursorColumn());
}

QAccessibleInterface* ImageAccessible::cellAt(int row, int column) const
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return nullptr;
    // The grid has another number of cells than the list was made for, or this is the first call.
    // The old objects go before their ids are overwritten, or nothing would be left to delete them
    // by.
    if (m_cellIds.size() != std::size_t(rows * columns)) {
        for (QAccessible::Id id : m_cellIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        m_cellIds.assign(std::size_t(rows * columns), 0);
    }
    QAccessible::Id& id = m_cellIds[std::size_t(row * columns + column)];
    // Made on the first request and kept, so a tool asking again for the cell gets the same object
    // until renewCell replaces it. The list is mutable because this happens in a const call.
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new ImageCellAccessible(const_cast<ImageAccessible*>(this), row, column));
    return QAccessible::accessibleInterface(id);
}

int ImageAccessible::columnCount() const
{
    return cells() ? cells()->columns : 0;
}

int ImageAccessible::rowCount() const
{
    return cells() ? cells()->rows : 0;
}

// With cells 40 by 40, row 1, column 2 is the picture rectangle at (80, 40). It is mapped to the
// control, cut to the part the control has room for, then moved to global coordinates; a cell
// wholly outside the control comes out empty, so childAt cannot hit it.
QRect ImageAccessible::cellRect(int row, int column) const
{
    const ImageCells* c = cells();
    if (!c)
        return {};
    const QRect picture(column * c->cellWidth, row * c->cellHeight, c->cellWidth, c->cellHeight);
    const QRect local = image()->onScreen(picture) & image()->rect();
    return local.translated(image()->mapToGlobal(QPoint(0, 0)));
}

QAccessibleInterface* ImageAccessible::renewCell(int row, int column, const QString& note)
{
    // Also brings the list to the grid's present size, so the slot taken below exists.
    QAccessibleInterface* old = cellAt(row, column);
    if (!old)
        return nullptr;
    QAccessible::Id& id = m_cellIds[std::size_t(row * columnCount() + column)];
    // One replaced object is kept at a time. If cell A is renewed and then cell B, A's old object
    // is deleted here and B's old one takes its place; the objects now in the slots are untouched.
    if (m_renewed)
        QAccessible::deleteAccessibleInterface(m_renewed);
    static_cast<ImageCellAccessible*>(old)->retire();
    // The old id must be saved before the slot, to which id refers, gets the new one.
    m_renewed = id;
    id = QAccessible::registerAccessibleInterface(new ImageCellAccessible(this, row, column, note));
    return QAccessible::accessibleInterface(id);
}

// Reuses one object, so new words overwrite the earlier ones and the returned pointer stays the
// table's. The notice and its bar are first made when there is something to say.
QAccessibleInterface* ImageAccessible::notice(const QString& words)
{
    if (!m_notice)
        m_notice = QAccessible::registerAccessibleInterface(new PressNotice(this));
    auto* notice = static_cast<PressNotice*>(QAccessible::accessibleInterface(m_notice));
    notice->say(words);
    return notice;
}

bool ImageCellAccessible::isValid() const
{
    return m_table->isValid() && m_table->cells();
}

QWindow* ImageCellAccessible::window() const
{
    return m_table->window();
}

QAccessibleInterface* ImageCellAccessible::parent() const
{
    return m_table;
}

QAccessibleInterface* ImageCellAccessible::table() const
{
    return m_table;
}

QString ImageCellAccessible::text(QAccessible::Text t) const
{
    const ImageCells* c = m_table->cells();
    if (!c)
        return {};
    // Built on each request, so even a replaced object gives the cell's present words. The note is
    // fixed when the object is made, which is why a new note takes a new object.
    if (t == QAccessible::Name)
        return cellName(*c, m_row, m_column);
    if (t == QAccessible::Description)
        return m_note;
    return {};
}

QRect ImageCellAccessible::rect() const
{
    if (m_retired)
        return {};
    return m_table->cellRect(m_row, m_column);
}

QAccessible::State ImageCellAccessible::state() const
{
    QAccessible::State s;
    // Visibility follows the whole table; scrolling or clipping of a single cell is not considered
    // here.
    s.invisible = m_table->state().invisible;
    const TImage* image = m_table->image();
    s.focusable = image->focusPolicy() != Qt::NoFocus && bool(image->OnMouseDown);
    // A replaced cell stays for a reader that asks where the focus was, but is no longer it.
    s.focused = !m_retired && image->cursorShown() && image->cursorRow() == m_row &&
                image->cursorColumn() == m_column;
    // A screen reader reads the showing cells of each new row: while the cursor is on the board,
    // the cursor's cell alone.
    s.offscreen = m_retired || (image->cursorShown() && !s.focused);
    return s;
}

// Each cast picks the matching base first, because a void pointer to an object with several bases
// cannot be adjusted afterwards.
void* ImageCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ImageCellAccessible::actionNames() const
{
    if (!m_table->image()->OnMouseDown)
        return {};
    return {pressAction()};
}

void ImageCellAccessible::doAction(const QString& name)
{
    // Once the tool has had its answer: the game may open a box that waits.
    if (name != pressAction())
        return;
    // The row and column are copied and the cell itself is not captured, because a renewal may
    // delete it before the timer fires. The picture is guarded too, as it may be gone by then.
    QPointer<TImage> target = m_table->image();
    QTimer::singleShot(0, target, [target, row = m_row, column = m_column] {
        // A box that another window opened holds the input, as it holds the mouse's.
        const QWidget* box = QApplication::activeModalWidget();
        // Checked when the press is due, not when it was asked for, since a box may open in
        // between. A picture inside the modal box itself can still be pressed.
        if (target && (!box || box == target->window()))
            target->pressCell(row, column, TImage::PressedBy::Tool);
    });
}
