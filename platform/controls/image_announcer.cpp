#include "platform/controls/image_announcer.h"

#include "platform/controls/assistive_tools.h"
#include "platform/controls/image_accessible.h"
#include "platform/translation.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <utility>

namespace {

std::vector<ImageAnnouncer*>& all()
{
    static std::vector<ImageAnnouncer*> announcers;
    return announcers;
}

// The picture's table, made when a tool first asks for it.
ImageAccessible* tableOf(TImage* image)
{
    return dynamic_cast<ImageAccessible*>(QAccessible::queryAccessibleInterface(image));
}

} // namespace

ImageAnnouncer::ImageAnnouncer(TImage* image)
    : QObject(image), m_image(image), m_description(image->accessibleDescription())
{
    connect(image, &TImage::cellsChanged, this, &ImageAnnouncer::noteChange);
    connect(image, &TImage::cursorChanged, this, &ImageAnnouncer::schedule);
    connect(image, &TImage::cellPressed, this, &ImageAnnouncer::notePress);
    connect(image, &TImage::pressTold, this, [this](const QString& words) {
        if (!m_presses.empty())
            m_presses.back().words = words;
    });
    connect(image, &TImage::told, this, [this](const QString& words) {
        if (assistiveToolListens())
            sayAloud(words, true);
    });
    connect(image, &TImage::cursorBumped, this, [this] {
        m_bumped = true;
        schedule();
    });
    QAccessible::installActivationObserver(this);
    all().push_back(this);
    toolStartedListening();
}

ImageAnnouncer::~ImageAnnouncer()
{
    QAccessible::removeActivationObserver(this);
    std::erase(all(), this);
}

const std::vector<ImageAnnouncer*>& ImageAnnouncer::announcers()
{
    return all();
}

void ImageAnnouncer::toolStartedListening()
{
    if (!assistiveToolListens())
        return;
    learnTheCells();
    m_description = m_image->accessibleDescription();
    // A reader that starts to listen, or first asks for the table, with the cursor on the board
    // hears its cell.
    schedule();
}

void ImageAnnouncer::accessibilityActiveChanged(bool active)
{
    if (active)
        toolStartedListening();
}

QString ImageAnnouncer::takePressWords()
{
    if (m_presses.empty() || !m_image->cells())
        return {};
    const Press press = m_presses.back();
    m_presses.clear();
    return pressWords(press);
}

// The cell's new words and what the program says the press did.
QString ImageAnnouncer::pressWords(const Press& press) const
{
    QString words = cellName(*m_image->cells(), press.row, press.column);
    if (!press.words.isEmpty())
        words += QStringLiteral(", ") + press.words;
    return words;
}

void ImageAnnouncer::schedule()
{
    if (m_scheduled || !assistiveToolListens())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        tellNews();
    });
}

// A new grid is known as it comes: a tool reads what it says now.
void ImageAnnouncer::noteChange()
{
    if (!assistiveToolListens())
        return;
    if (m_image->cells() != m_grid)
        learnTheCells();
    schedule();
}

void ImageAnnouncer::notePress(int row, int column, TImage::PressedBy by)
{
    const ImageCells* c = m_image->cells();
    if (!c || !assistiveToolListens())
        return;
    if (c != m_grid)
        learnTheCells();
    m_presses.push_back({row, column, by, {}});
    schedule();
}

bool ImageAnnouncer::learnTheCells()
{
    const ImageCells* c = m_image->cells();
    const std::size_t count = c ? std::size_t(c->rows * c->columns) : 0;
    if (c == m_grid && m_said.size() == count)
        return false;
    m_grid = c;
    m_said.assign(count, {});
    for (int row = 0; row < (c ? c->rows : 0); ++row)
        for (int column = 0; column < c->columns; ++column)
            m_said[std::size_t(row * c->columns + column)] = c->describe(row + 1, column + 1);
    return true;
}

void ImageAnnouncer::tellNews()
{
    if (!m_image->cells() || !assistiveToolListens())
        return;
    for (const Press& press : std::exchange(m_presses, {})) {
        if (press.by == TImage::PressedBy::Key)
            tellKeyedPress(press);
        else
            tellPointerPress(press);
    }
    tellCellChanges();
    tellCursor();
    if (m_bumped) {
        m_bumped = false;
        tellBump();
    }
    tellNewDescription();
}

// Each cell whose words changed since the tool was last told; a new grid starts told.
void ImageAnnouncer::tellCellChanges()
{
    if (learnTheCells())
        return;
    const ImageCells* c = m_image->cells();
    ImageAccessible* table = tableOf(m_image);
    for (int row = 0; row < c->rows; ++row)
        for (int column = 0; column < c->columns; ++column) {
            std::string now = c->describe(row + 1, column + 1);
            std::string& before = m_said[std::size_t(row * c->columns + column)];
            if (now == before)
                continue;
            before = std::move(now);
            if (!table)
                continue;
            QAccessibleEvent changed(table->cellAt(row, column), QAccessible::NameChanged);
            tellAssistiveTools(&changed);
        }
}

// The cursor's cell as the table's focused cell, when it moved or came to show.
void ImageAnnouncer::tellCursor()
{
    const bool shown = m_image->cursorShown();
    const bool stays =
        shown ? m_image->cursorRow() == m_focusedRow && m_image->cursorColumn() == m_focusedColumn
              : m_focusedRow < 0 && m_notedRow < 0;
    if (stays)
        return;
    ImageAccessible* table = tableOf(m_image);
    if (!table)
        return;
    // Once the cursor leaves it, a pressed cell says its words alone: a new object again, since a
    // reader keeps what an object said (and Qt before 6.8 tells a new description as the object,
    // not the text).
    if (m_notedRow >= 0) {
        table->renewCell(m_notedRow, m_notedColumn, {});
        m_notedRow = m_notedColumn = -1;
    }
    // A reader keeps the showing state it was told: the cell the cursor leaves goes, the one it
    // reaches shows, before its focus; off the board, all show.
    const ImageCells* c = m_image->cells();
    const auto showing = [table](int row, int column, bool shows) {
        QAccessibleEvent event(table->cellAt(row, column),
                               shows ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        tellAssistiveTools(&event);
    };
    const bool cameToShow = m_focusedRow < 0;
    if (!shown || cameToShow)
        for (int row = 0; row < c->rows; ++row)
            for (int column = 0; column < c->columns; ++column)
                if (!shown || row != m_image->cursorRow() || column != m_image->cursorColumn())
                    showing(row, column, !shown);
    if (!shown) {
        m_focusedRow = m_focusedColumn = -1;
        return;
    }
    if (!cameToShow)
        showing(m_focusedRow, m_focusedColumn, false);
    showing(m_image->cursorRow(), m_image->cursorColumn(), true);
    m_focusedRow = m_image->cursorRow();
    m_focusedColumn = m_image->cursorColumn();
    // Coming to the board, from another control, a box or a menu, a player hears whose turn it is
    // too.
    const std::string note = cameToShow && c->note ? c->note() : std::string();
    if (!note.empty()) {
        focusAnew(table, m_focusedRow, m_focusedColumn, note);
        return;
    }
    QAccessibleEvent focused(table->cellAt(m_focusedRow, m_focusedColumn), QAccessible::Focus);
    tellAssistiveTools(&focused);
}

// The cell comes as a new object, focused, its description the note: a screen reader speaks a
// newly focused object whole, while Orca keeps silent on a table cell's new name and on a second
// focus of the same object. It says the note until the cursor leaves it.
void ImageAnnouncer::focusAnew(ImageAccessible* table, int row, int column, const std::string& note)
{
    m_focusedRow = m_notedRow = row;
    m_focusedColumn = m_notedColumn = column;
    QAccessibleEvent focused(table->renewCell(row, column, QString::fromStdString(note)),
                             QAccessible::Focus);
    tellAssistiveTools(&focused);
}

// A key that would take the cursor past the edge: the cell again, with a word for why.
void ImageAnnouncer::tellBump()
{
    ImageAccessible* table = tableOf(m_image);
    if (table && m_image->cursorShown())
        //: said after the cell when a key would move the cell cursor off the board
        focusAnew(table, m_image->cursorRow(), m_image->cursorColumn(), translate("Board", "edge"));
}

// The pressed cell comes anew, its description saying what the press did. One that the cursor
// has already left, a key typed at once after it, is said aloud before the cell it reached.
void ImageAnnouncer::tellKeyedPress(const Press& press)
{
    if (!m_image->cursorShown())
        return; // a box took the focus
    if (press.row != m_image->cursorRow() || press.column != m_image->cursorColumn()) {
        sayAloud(pressWords(press), false);
        return;
    }
    if (ImageAccessible* table = tableOf(m_image))
        focusAnew(table, press.row, press.column, press.words.toStdString());
}

// A press by the pointer or a tool's action moves no focus: a reader hears what it did as an
// announcement, which Qt has from 6.8 on, or before as a notice that shows. Not while a box the
// press opened is up.
void ImageAnnouncer::tellPointerPress(const Press& press)
{
    if (QApplication::activeModalWidget())
        return;
    sayAloud(pressWords(press), false);
}

// Words that belong to no cell: an announcement, which Qt has from 6.8 on, or before as the
// picture's one notice shown, so that a reader still behind reads the newest words, never older
// ones (a notice of its own for each, once replaced, Orca 43 still said as an empty
// "notification"). Sent at once; an assertive one cuts what the reader is saying.
void ImageAnnouncer::sayAloud(const QString& words, bool assertive)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(m_image, words);
    if (assertive)
        said.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    tellAssistiveTools(&said);
#else
    (void)assertive;
    ImageAccessible* table = tableOf(m_image);
    if (!table)
        return;
    QAccessibleEvent shown(table->notice(words), QAccessible::ObjectShow);
    tellAssistiveTools(&shown);
#endif
}

// Qt before 6.8 tells a new description as the object, not the text, which a screen reader cannot
// speak; it speaks a newly focused object whole, so the picture that stands for the focus comes
// anew as an object of its own.
void ImageAnnouncer::tellNewDescription()
{
    const QString now = m_image->accessibleDescription();
    if (now == m_description)
        return;
    m_description = now;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (!standsForTheFocus(m_image))
        return;
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(m_image)));
    QAccessibleEvent focused(m_image, QAccessible::Focus);
    tellAssistiveTools(&focused);
#endif
}

namespace {

class BoxWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (!box || !box->isModal() || !assistiveToolListens())
            return false;
        for (ImageAnnouncer* announcer : all())
            if (const QString words = announcer->takePressWords(); !words.isEmpty()) {
                const QString text = box->accessibleDescription();
                box->setAccessibleDescription(text.isEmpty() ? words : words + ". " + text);
            }
        return false;
    }
};

} // namespace

void ImageAnnouncer::watchTheBoxesThatPressesOpen()
{
    qApp->installEventFilter(new BoxWatch(qApp));
}
