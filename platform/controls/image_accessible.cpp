#include "image_accessible.h"

#include "image.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

// The text of a cell's name, after "row R, column C, ", is the program's own.
static QString cellName(const ImageCells& cells, int row, int column)
{
    return QStringLiteral("row %1, column %2, ").arg(row + 1).arg(column + 1) +
           QString::fromStdString(cells.describe(row + 1, column + 1));
}

class ImageAccessible;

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

static void watchPresses(TImage* image);
static void tell(QAccessibleEvent* event);
static void tellNews(TImage* image, const QString& words);

// What a press by the pointer or a tool's action did, for a Qt without announcements: a screen
// reader speaks a notification as it comes to show. It is the picture's, but none of its cells.
class PressNotice : public QAccessibleInterface {
public:
    explicit PressNotice(QAccessibleInterface* table) : m_table(table) {}

    void say(const QString& words) { m_words = words; }

    bool isValid() const override { return m_table->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_table; }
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
    QString m_words;
};

// A picture with cells in the active window where no control has the focus stands for the
// focus, so that a screen reader reads it, and its news, as the window opens.
static bool standsForTheFocus(const TImage* image)
{
    const QWidget* focus = QApplication::focusWidget();
    return image->cells() && image->isActiveWindow() && (!focus || focus == image->window());
}

// Before each paint of a picture, tells a listening tool what its cells now say and where the
// cursor stands.
class CellWatch : public QObject {
public:
    // Qt before 6.8 tells a new description as the object, not the text, which a screen reader
    // cannot speak; it speaks a newly focused object whole, so the picture that stands for the
    // focus comes anew as an object of its own.
    void announceNewDescription(TImage* image)
    {
        const QString now = image->accessibleDescription();
        if (now == m_description)
            return;
        m_description = now;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        if (!standsForTheFocus(image) || !assistiveToolListens())
            return;
        // Not from within this watch, which goes with the old object.
        QPointer<TImage> target = image;
        QTimer::singleShot(0, image, [target] {
            if (!target || !standsForTheFocus(target))
                return;
            QAccessible::deleteAccessibleInterface(
                QAccessible::uniqueId(QAccessible::queryAccessibleInterface(target)));
            QAccessibleEvent focused(target, QAccessible::Focus);
            tell(&focused);
        });
#endif
    }

    explicit CellWatch(TImage* image)
        : QObject(image), m_description(image->accessibleDescription())
    {
        image->installEventFilter(this);
        watchPresses(image);
        connect(image, &TImage::told, this,
                [image](const QString& words) { tellNews(image, words); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A picture being destroyed is a plain widget by then, and still sends its focus out.
        auto* image = dynamic_cast<TImage*>(watched);
        if (!image)
            return false;
        if (event->type() == QEvent::Paint) {
            announceCellChanges(image);
            announceCursor(image);
            announceNewDescription(image);
        }
        return false;
    }

private:
    QString m_description; // as last told
};

class ImageAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ImageAccessible(TImage* image)
        : QAccessibleWidget(image, QAccessible::Table), m_watch(new CellWatch(image))
    {
    }

    ~ImageAccessible() override
    {
        delete m_watch;
        for (QAccessible::Id id : m_cellIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        if (m_renewed)
            QAccessible::deleteAccessibleInterface(m_renewed);
        if (m_notice)
            QAccessible::deleteAccessibleInterface(m_notice);
    }

    TImage* image() const { return static_cast<TImage*>(widget()); }
    const ImageCells* cells() const { return image()->cells(); }

    QAccessible::Role role() const override
    {
        return cells() ? QAccessible::Table : QAccessible::Client;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A reader takes the focus only from an object that says it can have it.
        if (standsForTheFocus(image()))
            s.focusable = s.focused = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && cells())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        noteRead();
        return rowCount() * columnCount();
    }

    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < m_cellIds.size(); ++i)
            if (m_cellIds[i] && QAccessible::accessibleInterface(m_cellIds[i]) == child)
                return int(i);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* cell = child(i); cell->rect().contains(x, y))
                return cell;
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (!image()->cursorShown())
            return nullptr;
        return cellAt(image()->cursorRow(), image()->cursorColumn());
    }

    // The cell as a new object that says what a press did: a screen reader speaks a newly
    // focused object whole, while it keeps silent on a table cell's new name. The old one stays
    // until the next press, so that the reader, asking where the focus was before, finds the same
    // row and reads the one cell, not the whole row again.
    QAccessibleInterface* renewCell(int row, int column, const QString& note)
    {
        QAccessibleInterface* old = cellAt(row, column);
        if (!old)
            return nullptr;
        QAccessible::Id& id = m_cellIds[std::size_t(row * columnCount() + column)];
        if (m_renewed)
            QAccessible::deleteAccessibleInterface(m_renewed);
        static_cast<ImageCellAccessible*>(old)->retire();
        m_renewed = id;
        id = QAccessible::registerAccessibleInterface(
            new ImageCellAccessible(this, row, column, note));
        return QAccessible::accessibleInterface(id);
    }

    // The picture's one notice, saying the words given.
    QAccessibleInterface* notice(const QString& words)
    {
        if (!m_notice)
            m_notice = QAccessible::registerAccessibleInterface(new PressNotice(this));
        auto* notice = static_cast<PressNotice*>(QAccessible::accessibleInterface(m_notice));
        notice->say(words);
        return notice;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const int rows = rowCount();
        const int columns = columnCount();
        if (row < 0 || row >= rows || column < 0 || column >= columns)
            return nullptr;
        noteRead();
        if (m_cellIds.size() != std::size_t(rows * columns)) {
            for (QAccessible::Id id : m_cellIds)
                if (id)
                    QAccessible::deleteAccessibleInterface(id);
            m_cellIds.assign(std::size_t(rows * columns), 0);
        }
        QAccessible::Id& id = m_cellIds[std::size_t(row * columns + column)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new ImageCellAccessible(const_cast<ImageAccessible*>(this), row, column));
        return QAccessible::accessibleInterface(id);
    }

    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return cells() ? cells()->columns : 0; }
    int rowCount() const override { return cells() ? cells()->rows : 0; }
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
    QRect cellRect(int row, int column) const
    {
        const ImageCells* c = cells();
        if (!c)
            return {};
        const QRect picture(column * c->cellWidth, row * c->cellHeight, c->cellWidth,
                            c->cellHeight);
        const QRect local = image()->onScreen(picture) & image()->rect();
        return local.translated(image()->mapToGlobal(QPoint(0, 0)));
    }

    // As a left press at the cell's centre would, once the tool has had its answer: the game
    // may open a box that waits.
    void press(int row, int column)
    {
        const ImageCells* c = cells();
        if (!c || !image()->OnMouseDown)
            return;
        const int x = column * c->cellWidth + c->cellWidth / 2;
        const int y = row * c->cellHeight + c->cellHeight / 2;
        QPointer<TImage> target = image();
        QTimer::singleShot(0, target, [target, x, y] {
            if (!target || !target->OnMouseDown)
                return;
            if (const ImageCells* now = target->cells(); now && now->pressWatch)
                now->pressWatch(x, y, false);
            target->OnMouseDown(target, mbLeft, 0, x, y);
        });
    }

private:
    // What the cells say when a tool first reads them is what it knows; later changes are told.
    void noteRead() const
    {
        if (const ImageCells* c = cells(); c && c->said.empty())
            announceCellChanges(image());
    }

    QPointer<CellWatch> m_watch; // the picture's child, gone first when the picture goes
    mutable std::vector<QAccessible::Id> m_cellIds;
    QAccessible::Id m_renewed = 0; // the cell that the last press replaced
    QAccessible::Id m_notice = 0;
};

// The picture's table, made when a tool first asks for it.
static ImageAccessible* tableOf(TImage* image)
{
    return dynamic_cast<ImageAccessible*>(QAccessible::queryAccessibleInterface(image));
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
    s.invisible = m_table->state().invisible;
    const TImage* image = m_table->image();
    s.focusable = image->focusPolicy() != Qt::NoFocus && bool(image->OnMouseDown);
    s.focused =
        image->cursorShown() && image->cursorRow() == m_row && image->cursorColumn() == m_column;
    return s;
}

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
    if (name == pressAction())
        m_table->press(m_row, m_column);
}

static std::function<void(QAccessibleEvent*)>& standIn()
{
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

bool assistiveToolListens()
{
    return standIn() || QAccessible::isActive();
}

void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener)
{
    standIn() = std::move(listener);
}

static void tell(QAccessibleEvent* event)
{
    if (standIn())
        standIn()(event);
    else
        QAccessible::updateAccessibility(event);
}

void announceCellChanges(TImage* image)
{
    const ImageCells* c = image->cells();
    if (!c || !assistiveToolListens())
        return;
    const std::size_t count = std::size_t(c->rows * c->columns);
    const bool first = c->said.size() != count;
    if (first)
        watchPresses(image);
    c->said.resize(count);
    QAccessibleInterface* table = first ? nullptr : QAccessible::queryAccessibleInterface(image);
    for (int row = 0; row < c->rows; ++row)
        for (int column = 0; column < c->columns; ++column) {
            std::string now = c->describe(row + 1, column + 1);
            std::string& before = c->said[std::size_t(row * c->columns + column)];
            if (now == before)
                continue;
            before = std::move(now);
            if (!table)
                continue;
            QAccessibleEvent changed(table->tableInterface()->cellAt(row, column),
                                     QAccessible::NameChanged);
            tell(&changed);
        }
}

void announceCursor(TImage* image)
{
    const ImageCells* c = image->cells();
    if (!c || !assistiveToolListens())
        return;
    const bool stays = image->cursorShown() ? image->cursorRow() == c->focusedRow &&
                                                  image->cursorColumn() == c->focusedColumn
                                            : c->focusedRow < 0 && c->notedRow < 0;
    if (stays)
        return;
    ImageAccessible* table = tableOf(image);
    if (!table)
        return;
    // Once the cursor leaves it, a pressed cell says its words alone: a new object again, since a
    // reader keeps what an object said (and Qt before 6.8 tells a new description as the object).
    if (c->notedRow >= 0) {
        table->renewCell(c->notedRow, c->notedColumn, {});
        c->notedRow = c->notedColumn = -1;
    }
    if (!image->cursorShown()) {
        c->focusedRow = c->focusedColumn = -1;
        return;
    }
    c->focusedRow = image->cursorRow();
    c->focusedColumn = image->cursorColumn();
    QAccessibleEvent focused(table->tableInterface()->cellAt(c->focusedRow, c->focusedColumn),
                             QAccessible::Focus);
    tell(&focused);
}

// What a press did beyond the cell's new words: one that changed nothing of the cell found it
// taken; one that did is followed by the game's note.
static std::string pressNote(const ImageCells& c, int row, int column, const std::string& before)
{
    if (c.describe(row + 1, column + 1) == before)
        return "taken";
    return c.note ? c.note() : std::string();
}

static void reportKeyedPress(TImage* image, int row, int column, const std::string& before)
{
    const ImageCells* c = image->cells();
    if (!c || !assistiveToolListens() || !image->cursorShown() || row != image->cursorRow() ||
        column != image->cursorColumn())
        return; // a box took the focus, or the game went on elsewhere
    const std::string note = pressNote(*c, row, column, before);
    ImageAccessible* table = tableOf(image);
    if (!table)
        return;
    c->focusedRow = c->notedRow = row;
    c->focusedColumn = c->notedColumn = column;
    QAccessibleEvent focused(table->renewCell(row, column, QString::fromStdString(note)),
                             QAccessible::Focus);
    tell(&focused);
}

// A press by the pointer or through a tool's action, which moves no focus: a reader hears what
// it did as an announcement, which Qt has from 6.8 on, or before as a notice that shows. Not
// while a box the press opened is up.
static void reportPointerPress(TImage* image, int row, int column, const std::string& before)
{
    const ImageCells* c = image->cells();
    if (!c || !assistiveToolListens() || QApplication::activeModalWidget())
        return;
    const std::string note = pressNote(*c, row, column, before);
    QString words = cellName(*c, row, column);
    if (!note.empty())
        words += QStringLiteral(", ") + QString::fromStdString(note);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(image, words);
    tell(&said);
#else
    ImageAccessible* table = tableOf(image);
    if (!table)
        return;
    QAccessibleEvent shown(table->notice(words), QAccessible::ObjectShow);
    tell(&shown);
#endif
}

// Sent at once, waiting for no answer; each reader cuts what it is saying for the next. Before
// Qt 6.8 the one notice says the newest news, so that a reader still behind reads that, never
// older news: a notice of its own for each went silent once replaced, but Orca 43 still said
// "notification" for it.
static void tellNews(TImage* image, const QString& words)
{
    if (!assistiveToolListens())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(image, words);
    said.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    tell(&said);
#else
    ImageAccessible* table = tableOf(image);
    if (!table)
        return;
    QAccessibleEvent shown(table->notice(words), QAccessible::ObjectShow);
    tell(&shown);
#endif
}

static void watchPresses(TImage* image)
{
    const ImageCells* c = image->cells();
    if (!c)
        return;
    QPointer<TImage> target = image;
    c->pressWatch = [target](int x, int y, bool keyed) {
        const ImageCells* c = target ? target->cells() : nullptr;
        if (!c || c->cellWidth <= 0 || c->cellHeight <= 0 || !assistiveToolListens())
            return;
        const int row = y / c->cellHeight;
        const int column = x / c->cellWidth;
        if (x < 0 || y < 0 || row >= c->rows || column >= c->columns)
            return;
        const std::string before = c->describe(row + 1, column + 1);
        // After the program's handler, which may open a box or end the program.
        QTimer::singleShot(0, target, [target, row, column, before, keyed] {
            if (!target)
                return;
            if (keyed)
                reportKeyedPress(target, row, column, before);
            else
                reportPointerPress(target, row, column, before);
        });
    };
}

static QAccessibleInterface* accessibleImage(const QString&, QObject* object)
{
    auto* image = dynamic_cast<TImage*>(object);
    return image ? new ImageAccessible(image) : nullptr;
}

// Watched for the whole program, since a reader may not have asked for the picture yet when its
// window comes to the front.
static void tellAStandInOfTheFocus(QWindow* window)
{
    if (!window || !assistiveToolListens())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != window)
            continue;
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            auto* image = dynamic_cast<TImage*>(child);
            if (!image || !standsForTheFocus(image))
                continue;
            // After the window's own news, which the tool hears first.
            QPointer<TImage> target = image;
            QTimer::singleShot(0, image, [target] {
                if (!target || !standsForTheFocus(target))
                    return;
                QAccessibleEvent focused(target, QAccessible::Focus);
                tell(&focused);
            });
        }
    }
}

void installImageAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleImage), true);
    (void)installed;
    static const QMetaObject::Connection watched =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, tellAStandInOfTheFocus);
    (void)watched;
}
