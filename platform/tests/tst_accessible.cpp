// What assistive tools see of a form: the picture's cells, their names, presses and changes.

#include "platform/accessibility_bus.h"
#include "platform/controls/assistive_tools.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menus.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Image1 is exactly as large as two rows of three cells of 100 x 100. Image2 has neither cells nor
// an accessible name, so it serves as the plain picture.
const char* const kForm = R"(
Form1: TForm1
  Left 100  Top 50  Width 544  Height 375
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  Image1: TImage
    Left 16  Top 16  Width 300  Height 200
    AccessibleName "grid"
    AccessibleDescription "three by two"
    OnMouseDown Image1MouseDown
  Image2: TImage
    Left 330  Top 16  Width 100  Height 100
)";

// The group covers x 336 to 521 and y 128 to 233. Beside1 and Beside2 are its siblings in the
// tree, yet lie inside that frame: Beside2 ends at x 473 and y 209. Inner is the group's own
// child, placed relative to it. Outside ends at x 123 and y 27, clear of the frame. Moving any of
// them changes what the label test proves.
const char* const kControls = R"(
Form1: TForm1
  Left 100  Top 50  Width 544  Height 375
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  Edit1: TEdit
    Left 384  Top 48  Width 121  Height 21
    AccessibleName "move number"
    AccessibleDescription "the count of moves"
  Group1: TRadioGroup
    Left 336  Top 128  Width 185  Height 105
    Caption "Na tahu je"
    Inner: TRadioButton
      Left 10  Top 60  Width 100  Height 17
      Caption "inner"
  Beside1: TRadioButton
    Left 360  Top 160  Width 113  Height 17
    Caption "first"
  Beside2: TRadioButton
    Left 360  Top 192  Width 113  Height 17
    Caption "second"
  Outside: TRadioButton
    Left 10  Top 10  Width 113  Height 17
    Caption "outside"
)";

// The fields stay null until LoadText has matched the names in the text with those given in
// Publish, so a test loads the form before it touches them.
class TControlsForm : public TForm {
public:
    TEdit* Edit1 = nullptr;
    TRadioGroup* Group1 = nullptr;
    TRadioButton* Inner = nullptr;
    TRadioButton* Beside1 = nullptr;
    TRadioButton* Beside2 = nullptr;
    TRadioButton* Outside = nullptr;

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Edit1", Edit1);
        p.Field("Group1", Group1);
        p.Field("Inner", Inner);
        p.Field("Beside1", Beside1);
        p.Field("Beside2", Beside2);
        p.Field("Outside", Outside);
    }
};

// The interface belongs to Qt's own cache, which makes it at the first request and drops it with
// the object. A test must not delete it, nor use it once the form is gone.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects related to one, by one relation.
QList<QObject*> related(QObject* object, QAccessible::Relation relation)
{
    QList<QObject*> objects;
    // The flags are tested again here, so that an interface which returns more relations than it
    // was asked for adds no false ones to the list.
    for (const auto& [iface, r] : accessible(object)->relations(relation))
        if (r.testAnyFlags(relation))
            objects << iface->object();
    return objects;
}

// One top menu with two commands. The ampersand stands in the middle of a caption on purpose: the
// tree test expects the accessible name to keep it as written.
const char* const kMenus = R"(
Form1: TForm1
  Left 100  Top 50  Width 300  Height 200
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  Menu MainMenu1
  MainMenu1: TMainMenu
    hra1: TMenuItem
      Caption "hra"
      start1: TMenuItem
        Caption "start"
        OnClick start1Click
      koniec1: TMenuItem
        Caption "k&oniec"
        OnClick koniec1Click
)";

// Counts how often each command ran, so that a test can tell a command that ran twice from one
// that ran once, and one that ran early from one that waited.
class TMenuForm : public TForm {
public:
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* hra1 = nullptr;
    TMenuItem* start1 = nullptr;
    TMenuItem* koniec1 = nullptr;
    int starts = 0, ends = 0;

    void start1Click(TObject*) { ++starts; }
    void koniec1Click(TObject*) { ++ends; }

protected:
    void Publish(TPublished& p) override
    {
        p.Field("MainMenu1", MainMenu1);
        p.Field("hra1", hra1);
        p.Field("start1", start1);
        p.Field("koniec1", koniec1);
        p.Method("start1Click", this, &TMenuForm::start1Click);
        p.Method("koniec1Click", this, &TMenuForm::koniec1Click);
    }
};

// Records presses without acting on them: the marks change only when a test writes to them, which
// lets a test change a cell's words apart from any press or drawing.
class TGridForm : public TForm {
public:
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    std::vector<Press> presses;
    // One word a cell, row after row: the top row holds indices 0 to 2, the bottom row 3 to 5.
    std::vector<std::string> marks = std::vector<std::string>(6, "empty");

    void Image1MouseDown(TObject*, TMouseButton b, TShiftState s, int x, int y)
    {
        presses.push_back({b, s, x, y});
    }

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Field("Image2", Image2);
        p.Method("Image1MouseDown", this, &TGridForm::Image1MouseDown);
    }
};

// Two rows of three cells, 100 x 100 picture pixels each, saying what marks holds.
std::unique_ptr<TGridForm> gridForm()
{
    auto form = std::make_unique<TGridForm>();
    form->loadText("grid.form", kForm);
    TGridForm* f = form.get();
    f->Image1->Canvas();
    f->Image1->SetCells(2, 3, 100, 100, [f](int row, int column) {
        return f->marks[std::size_t((row - 1) * 3 + column - 1)];
    });
    return form;
}

// Serves for both pictures: for one without cells the result is still an interface, but its
// tableInterface() is null.
QAccessibleInterface* table(TImage* image)
{
    return QAccessible::queryAccessibleInterface(image);
}

// Stands in for an assistive tool while it lives, and keeps the events the tool would get.
struct EventSpy {
    struct Seen {
        QAccessible::Event type;
        QString name;
    };
    std::vector<Seen> events;

    // The callback holds this, so the spy must stay where it was made, and its destructor must
    // take the callback out again. The name is read at the moment of the event, as a tool would
    // read it; a later change of the cell does not alter what was kept. An event without an
    // interface is kept with an empty name.
    EventSpy()
    {
        standInForAnAssistiveTool([this](QAccessibleEvent* e) {
            QAccessibleInterface* iface = e->accessibleInterface();
            events.push_back({e->type(), iface ? iface->text(QAccessible::Name) : QString()});
        });
    }
    ~EventSpy() { standInForAnAssistiveTool({}); }
    // Leaves out the other kinds of event, such as focus, and keeps the order in which the names
    // were told.
    QStringList namesChanged() const
    {
        QStringList names;
        for (const Seen& s : events)
            if (s.type == QAccessible::NameChanged)
                names << s.name;
        return names;
    }
};

// The cells are set up by FormCreate here and not by the test, so loading the text is all a test
// has to do.
const char* const kKeyed = R"(
Form1: TForm1
  Left 100  Top 50  Width 544  Height 375
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  OnCreate FormCreate
  Image1: TImage
    Left 16  Top 16  Width 300  Height 200
    OnMouseDown Image1MouseDown
)";

// Two rows of three cells of 100 x 100; a press marks an empty cell with the mover's letter.
class TKeyedForm : public TForm {
public:
    TImage* Image1 = nullptr;
    std::vector<std::string> marks = std::vector<std::string>(6, "empty");
    // X moves first. The turn passes only after a press that marked a cell, so the number of marks
    // and the mover stay in step.
    bool oToMove = false;

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Method("FormCreate", this, &TKeyedForm::FormCreate);
        p.Method("Image1MouseDown", this, &TKeyedForm::Image1MouseDown);
    }

    void FormCreate(TObject*)
    {
        Image1->Canvas();
        Image1->SetCells(2, 3, 100, 100, [this](int row, int column) {
            return marks[std::size_t((row - 1) * 3 + column - 1)];
        });
        // The note is worked out when it is asked for. The mouse handler has passed the turn by
        // then, so after X marks a cell it reads "O to move".
        Image1->SetCellsNote([this] { return std::string(oToMove ? "O" : "X") + " to move"; });
    }

    void Image1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
    {
        std::string& mark = marks[std::size_t(y / 100 * 3 + x / 100)];
        if (mark != "empty") {
            Image1->TellPress("taken");
            return;
        }
        mark = oToMove ? "O" : "X";
        oToMove = !oToMove;
        Image1->Canvas()->Rectangle(x - 5, y - 5, x + 5, y + 5);
        Image1->TellPress(std::string(oToMove ? "O" : "X") + " to move");
    }
};

// The focus events a tool gets of a picture's cells, or of a picture that stands for the focus:
// the focused object's name and description. Not the toolkit's own of a control taking the focus.
struct FocusSpy {
    QStringList focused;

    FocusSpy()
    {
        standInForAnAssistiveTool([this](QAccessibleEvent* e) {
            QAccessibleInterface* iface = e->accessibleInterface();
            if (!iface || e->type() != QAccessible::Focus)
                return;
            const QWidget* control = qobject_cast<QWidget*>(iface->object());
            if (iface->role() == QAccessible::Cell || (control && !control->hasFocus()))
                focused << iface->text(QAccessible::Name) + " / " +
                               iface->text(QAccessible::Description);
        });
    }
    ~FocusSpy() { standInForAnAssistiveTool({}); }
};

// What a tool receives around a box that a press opens, and from a picture that stands for the
// focus: events, names and descriptions only, whatever makes them.

// Every words a tool would speak of a press: a focused object's name and description, an
// announcement (Qt 6.8 on) or a notification as it shows (before).
struct Heard {
    QStringList words;

    ~Heard() { standInForAnAssistiveTool({}); }

    Heard()
    {
        standInForAnAssistiveTool([this](QAccessibleEvent* e) {
            QAccessibleInterface* iface = e->accessibleInterface();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (e->type() == QAccessible::Announcement)
                words << static_cast<QAccessibleAnnouncementEvent*>(e)->message();
#endif
            if (e->type() == QAccessible::ObjectShow && iface &&
                iface->role() == QAccessible::Notification)
                words << iface->text(QAccessible::Name);
            if (e->type() == QAccessible::Focus && iface && iface->role() == QAccessible::Cell)
                words << iface->text(QAccessible::Name) + " / " +
                             iface->text(QAccessible::Description);
        });
    }
};

// Two rows of three cells of 100 x 100; a press marks an empty cell, and the third mark wins: a
// box says so, as a game's does.
class TWinningForm : public TKeyedForm {
protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Method("FormCreate", static_cast<TKeyedForm*>(this), &TWinningForm::FormCreate);
        p.Method("Image1MouseDown", this, &TWinningForm::pressed);
    }

    void pressed(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)
    {
        Image1MouseDown(sender, button, shift, x, y);
        if (std::count(marks.begin(), marks.end(), "empty") == 3)
            ShowMessage("yess,vyhral krizik!");
    }
};

const char* const kWell = R"(
Form1: TForm1
  Left 100  Top 50  Width 300  Height 300
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  OnCreate FormCreate
  Image1: TImage
    Left 16  Top 16  Width 100  Height 200
    AccessibleName "well"
    AccessibleDescription "The well is 5 cells wide and 10 deep."
)";

// A picture of cells that takes no presses, in a window with no other control: it stands for the
// focus, as a falling-block well does.
class TWellForm : public TForm {
public:
    TImage* Image1 = nullptr;

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Method("FormCreate", this, &TWellForm::FormCreate);
    }

    void FormCreate(TObject*)
    {
        Image1->Canvas();
        Image1->SetCells(10, 5, 20, 20, [](int, int) { return std::string("empty"); });
    }
};

} // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void aPictureWithCellsIsATableOfNamedCells()
    {
        auto form = gridForm();
        QAccessibleInterface* t = table(form->Image1);
        QVERIFY(t);
        QCOMPARE(t->role(), QAccessible::Table);
        QCOMPARE(t->text(QAccessible::Name), QString("grid"));
        QCOMPARE(t->text(QAccessible::Description), QString("three by two"));
        QAccessibleTableInterface* cells = t->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 2);
        QCOMPARE(cells->columnCount(), 3);
        QCOMPARE(t->childCount(), 6);
        // Changed after the table exists but before the cell's name is asked for, which shows that
        // the name comes from the callback at the time of asking. Index 5 is cellAt(1, 2), spoken
        // as row 2, column 3.
        form->marks[5] = "nought";
        QAccessibleInterface* last = cells->cellAt(1, 2);
        QVERIFY(last);
        QCOMPARE(last->role(), QAccessible::Cell);
        QCOMPARE(last->text(QAccessible::Name), QString("row 2, column 3, nought"));
        QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), QString("row 1, column 1, empty"));
        QCOMPARE(last->tableCellInterface()->rowIndex(), 1);
        QCOMPARE(last->tableCellInterface()->columnIndex(), 2);
        QCOMPARE(last->tableCellInterface()->table(), t);
        QCOMPARE(last->parent(), t);
        QCOMPARE(t->indexOfChild(last), 5);
        QCOMPARE(t->child(5), last);
        QCOMPARE(cells->cellAt(1, 2), last); // one interface a cell, kept
        // Just past the last row and just before the first column: both must give null and not a
        // cell from elsewhere in the grid.
        QVERIFY(!cells->cellAt(2, 0));
        QVERIFY(!cells->cellAt(0, -1));
    }

    // Checks both directions: from the cell to its rectangle on the screen, and from a point on
    // the screen back to the same cell. The form must be exposed first, as its place on the screen
    // is settled by then.
    void aCellLiesWhereItsPixelsAre()
    {
        auto form = gridForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QAccessibleInterface* cell = table(form->Image1)->tableInterface()->cellAt(1, 2);
        const QPoint corner = form->Image1->mapToGlobal(QPoint(0, 0));
        // The logical size of one picture pixel. At a device pixel ratio of 1.5 a picture pixel
        // takes one device pixel, so this is 1 / 1.5, and the cell's centre at 250, 150 lies about
        // 167, 100 logical pixels from the corner. At whole ratios it is 1.
        const qreal zoom = std::max(1.0, std::floor(form->Image1->devicePixelRatioF())) /
                           form->Image1->devicePixelRatioF();
        const QPoint centre = corner + (QPointF(250, 150) * zoom).toPoint();
        QVERIFY2(cell->rect().contains(centre),
                 qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
        QCOMPARE(table(form->Image1)->childAt(centre.x(), centre.y()), cell);
    }

    void aPictureWithoutCellsStaysAPlainPicture()
    {
        auto form = gridForm();
        QAccessibleInterface* plain = table(form->Image2);
        QVERIFY(plain);
        QCOMPARE(plain->role(), QAccessible::Client);
        QVERIFY(!plain->tableInterface());
        QCOMPARE(plain->childCount(), 0);
    }

    // The tool has its answer before the program acts: a box the press opens would wait.
    void pressingACellIsALeftPressAtItsCentreOnceTheCallReturns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QPoint>("centre");
        // The centre is half a cell past the cells before it: column 2, counted from 0, gives 2 *
        // 100 + 50 = 250.
        QTest::newRow("first") << 0 << 0 << QPoint(50, 50);
        QTest::newRow("last") << 1 << 2 << QPoint(250, 150);
        QTest::newRow("middle of the top row") << 0 << 1 << QPoint(150, 50);
    }

    void pressingACellIsALeftPressAtItsCentreOnceTheCallReturns()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QPoint, centre);
        auto form = gridForm();
        QAccessibleInterface* cell = table(form->Image1)->tableInterface()->cellAt(row, column);
        QAccessibleActionInterface* actions = cell->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(form->presses.empty());
        QTRY_COMPARE(form->presses.size(), std::size_t(1));
        QCOMPARE(form->presses[0].button, mbLeft);
        QCOMPARE(form->presses[0].shift, TShiftState(0));
        QCOMPARE(QPoint(form->presses[0].x, form->presses[0].y), centre);
        actions->doAction("no such action");
        drainEvents();
        QCOMPARE(form->presses.size(), std::size_t(1));
    }

    void aPictureThatTakesNoPressesHasCellsWithoutActions()
    {
        auto form = gridForm();
        form->Image1->OnMouseDown = {};
        QAccessibleInterface* cell = table(form->Image1)->tableInterface()->cellAt(0, 0);
        QVERIFY(cell->actionInterface()->actionNames().isEmpty());
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
        QVERIFY(form->presses.empty());
    }

    // A pressed cell's new words are told once, with the repaint, and only while a tool listens.
    void aChangedCellIsToldOnceARepaint()
    {
        auto form = gridForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        EventSpy spy;
        QAccessibleInterface* t = table(form->Image1);
        QCOMPARE(t->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
                 QString("row 1, column 1, empty")); // what the tool knows
        form->marks[0] = "cross";
        form->marks[4] = "nought";
        for (int i = 0; i < 20; ++i)
            form->Image1->Canvas()->Rectangle(i, i, i + 50, i + 50);
        QTRY_COMPARE(spy.namesChanged(),
                     (QStringList{"row 1, column 1, cross", "row 2, column 2, nought"}));
        // Drawn again, nothing said differs: nothing is told by the repaint.
        PaintSpy repainted(form->Image1);
        form->Image1->Canvas()->Rectangle(0, 0, 80, 80);
        QTRY_VERIFY(!repainted.painted.isEmpty());
        QCOMPARE(spy.namesChanged().size(), 2);
        form->marks[0] = "empty";
        form->Image1->Canvas()->Rectangle(0, 0, 80, 80);
        QTRY_COMPARE(spy.namesChanged().size(), 3);
        QCOMPARE(spy.namesChanged().last(), QString("row 1, column 1, empty"));
    }

    void nothingIsToldWhileNoToolListens()
    {
        auto form = gridForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!assistiveToolListens());
        int asked = 0;
        form->Image1->SetCells(2, 3, 100, 100, [&asked](int, int) {
            ++asked;
            return std::string("empty");
        });
        form->Image1->Canvas()->Rectangle(0, 0, 80, 80);
        QVERIFY(repaintedWhole(form->Image1));
        QCOMPARE(asked, 0);
    }

    void controlsTakeTheirNamesFromTheDescription()
    {
        TControlsForm form;
        form.loadText("controls.form", kControls);
        QCOMPARE(accessible(form.Edit1)->text(QAccessible::Name), QString("move number"));
        QCOMPARE(accessible(form.Edit1)->text(QAccessible::Description),
                 QString("the count of moves"));
        QCOMPARE(accessible(form.Group1)->role(), QAccessible::Grouping);
        QCOMPARE(accessible(form.Group1)->text(QAccessible::Name), QString("Na tahu je"));
    }

    // The group labels the radio buttons it holds and those it frames beside it, no others.
    void radioButtonsAreLabelledByTheirGroup()
    {
        TControlsForm form;
        form.loadText("controls.form", kControls);
        for (TRadioButton* button : {form.Inner, form.Beside1, form.Beside2}) {
            QCOMPARE(related(button, QAccessible::Label), QList<QObject*>{form.Group1});
            QCOMPARE(accessible(button)->role(), QAccessible::RadioButton);
        }
        QVERIFY(related(form.Outside, QAccessible::Label).isEmpty());
        const QList<QObject*> labelled = related(form.Group1, QAccessible::Labelled);
        QCOMPARE(labelled.size(), 3);
        for (QObject* button : {form.Inner, form.Beside1, form.Beside2})
            QVERIFY(labelled.contains(button));
        QVERIFY(related(form.Group1, QAccessible::Label).isEmpty());
    }

    // Menu bar, menu, items: the tree a tool walks down, and back up.
    void menuItemsStandWhereTheyAreShown()
    {
        TMenuForm form;
        form.loadText("menus.form", kMenus);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* bar = accessible(form.MainMenu1);
        QCOMPARE(bar->role(), QAccessible::MenuBar);
        QCOMPARE(bar->childCount(), 1);
        QAccessibleInterface* hra = bar->child(0);
        QCOMPARE(hra->object(), form.hra1);
        QCOMPARE(hra->role(), QAccessible::MenuItem);
        QCOMPARE(hra->text(QAccessible::Name), QString("hra"));
        QCOMPARE(hra->parent(), bar);
        QCOMPARE(bar->indexOfChild(hra), 0);
        QCOMPARE(hra->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::showMenuAction()});
        const QRect shown = form.MainMenu1->actionGeometry(form.hra1).translated(
            form.MainMenu1->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(hra->rect(), shown);
        QVERIFY(!hra->state().invisible);
        QCOMPARE(hra->childCount(), 1);
        QAccessibleInterface* menu = hra->child(0);
        QCOMPARE(menu->role(), QAccessible::PopupMenu);
        QCOMPARE(menu->childCount(), 2);
        QAccessibleInterface* start = menu->child(0);
        QAccessibleInterface* koniec = menu->child(1);
        QCOMPARE(start->object(), form.start1);
        QCOMPARE(start->text(QAccessible::Name), QString("start"));
        QCOMPARE(koniec->text(QAccessible::Name), QString("k&oniec"));
        QCOMPARE(start->parent(), menu);
        QCOMPARE(menu->indexOfChild(koniec), 1);
        QCOMPARE(start->childCount(), 0);
        QVERIFY(start->state().invisible); // until the menu drops down
        QCOMPARE(start->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }

    // The tool's call returns before the command runs; a user's choice runs it at once.
    void aMenuCommandRunsOnceTheCallHasReturned()
    {
        TMenuForm form;
        form.loadText("menus.form", kMenus);
        QAccessibleInterface* koniec = accessible(form.MainMenu1)->child(0)->child(0)->child(1);
        koniec->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form.ends, 0);
        QTRY_COMPARE(form.ends, 1);
        drainEvents();
        QCOMPARE(form.ends, 1);
        QCOMPARE(form.starts, 0);
        form.start1->trigger();
        QCOMPARE(form.starts, 1);
        form.start1->setEnabled(false);
        accessible(form.start1)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
        QCOMPARE(form.starts, 1);
        QVERIFY(accessible(form.start1)->state().disabled);
    }

    void showingAMenuThroughAToolDropsItDown()
    {
        TMenuForm form;
        form.loadText("menus.form", kMenus);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        accessible(form.hra1)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
        QVERIFY(!form.hra1->menu()->isVisible());
        QTRY_VERIFY(form.hra1->menu()->isVisible());
        QVERIFY(!accessible(form.start1)->state().invisible);
        form.hra1->menu()->hide();
    }

    // With a screen reader the bridge holds each key from the window system until the reader has
    // seen it and then sends it again to the window, no longer as the window system's.
    void aBareAltOpensTheMenuBarWhenTheBridgeSendsItAgain()
    {
        TMenuForm form;
        form.loadText("menus.form", kMenus);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyPress(&form, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&form, Qt::Key_Alt);
        QCOMPARE(form.MainMenu1->activeAction(), form.hra1);
        QWindow* window = form.windowHandle();
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
        QCoreApplication::processEvents();
        QCOMPARE(form.MainMenu1->activeAction(), form.hra1);
        QTest::keyClick(form.MainMenu1, Qt::Key_Down);
        QTRY_VERIFY(form.hra1->menu()->isVisible());
        form.hra1->menu()->hide();
    }

    // The cell under the keyboard's cursor is the table's focused child, with the game's note as
    // the cursor comes to show; a press from the keys brings the cell anew, saying its new words
    // and the game's note, or that it was taken.
    void theCursorsCellIsFocusedAndAKeyedPressSaysWhatItDid()
    {
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FocusSpy spy;
        QAccessibleInterface* t = table(form.Image1);
        form.Image1->setFocus(Qt::TabFocusReason);
        QVERIFY(!t->focusChild()); // no key yet: no cursor
        QTest::keyClick(form.Image1, Qt::Key_Right);
        QTRY_COMPARE(spy.focused, QStringList{"row 1, column 2, empty / X to move"});
        QCOMPARE(t->focusChild()->text(QAccessible::Name), QString("row 1, column 2, empty"));
        QVERIFY(t->focusChild()->state().focused);
        QVERIFY(!t->tableInterface()->cellAt(0, 0)->state().focused);
        QVERIFY(t->tableInterface()->cellAt(0, 0)->state().focusable);

        QTest::keyClick(form.Image1, Qt::Key_Space);
        QTRY_COMPARE(spy.focused.size(), 2);
        QCOMPARE(spy.focused.last(), QString("row 1, column 2, X / O to move"));
        QTest::keyClick(form.Image1, Qt::Key_Return);
        QTRY_COMPARE(spy.focused.size(), 3);
        QCOMPARE(spy.focused.last(), QString("row 1, column 2, X / taken"));
        // The press's words last while the cursor stays, then the cell says its own alone. The
        // cell told last still answers where it stands, a reader comparing the rows of the two,
        // off the screen, so that a reader does not take the new one for the same.
        QAccessibleInterface* told = t->focusChild();
        QTest::keyClick(form.Image1, Qt::Key_Down);
        QTRY_COMPARE(spy.focused.size(), 4);
        QCOMPARE(spy.focused.last(), QString("row 2, column 2, empty / "));
        QCOMPARE(t->tableInterface()->cellAt(0, 1)->text(QAccessible::Description), QString());
        QVERIFY(told->isValid());
        QCOMPARE(told->tableCellInterface()->rowIndex(), 0);
        QCOMPARE(told->tableCellInterface()->columnIndex(), 1);
        QVERIFY(told->rect().isEmpty());

        // A mouse press hides the cursor: no cell is focused, and the mouse's press says nothing.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_VERIFY(!t->focusChild());
        QVERIFY(paintsDone(form.Image1)); // the cursor's cell repainted, where the focus is told
        drainEvents();
        QCOMPARE(spy.focused.size(), 4);
        // Back at the keys, the cursor's cell comes with whose turn it is.
        QTest::keyClick(form.Image1, Qt::Key_Left);
        QTRY_COMPARE(spy.focused.size(), 5);
        QCOMPARE(spy.focused.last(), QString("row 2, column 1, empty / X to move"));
    }

    // Every cell says whether it is focused and whether it shows, whether or not the cursor is on
    // the board: while it is, the cursor's cell alone shows and is focused; with the mouse last
    // or the focus elsewhere, every cell shows and none is focused. A board that takes presses
    // has focusable cells throughout.
    void everyCellsStateFollowsTheCursor_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("onTheBoard");
        QTest::newRow("no key yet") << "none" << false;
        QTest::newRow("a key") << "key" << true;
        QTest::newRow("a key, then the mouse") << "mouse" << false;
        QTest::newRow("a key, then another window") << "window" << false;
    }

    void everyCellsStateFollowsTheCursor()
    {
        QFETCH(QString, last);
        QFETCH(bool, onTheBoard);
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget other;
        if (last != "none")
            QTest::keyClick(form.Image1, Qt::Key_Right);
        if (last == "mouse")
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(250, 150));
        if (last == "window") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QCOMPARE(form.Image1->cursorShown(), onTheBoard);
        QAccessibleTableInterface* cells = table(form.Image1)->tableInterface();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const QAccessible::State state = cells->cellAt(row, column)->state();
                const bool cursor = onTheBoard && row == 0 && column == 1;
                const QByteArray at = QByteArray::number(row) + "," + QByteArray::number(column);
                QVERIFY2(state.focusable, at);
                QVERIFY2(bool(state.focused) == cursor, at);
                QVERIFY2(bool(state.offscreen) == (onTheBoard && !cursor), at);
                QVERIFY2(!state.invisible, at);
            }
        QCOMPARE(table(form.Image1)->focusChild(),
                 onTheBoard ? cells->cellAt(0, 1) : static_cast<QAccessibleInterface*>(nullptr));
    }

    // A tool asks for cells by row and column, or by index, beyond the board too: there is none,
    // and nothing is written or read past the cells.
    void aCellAskedForOutsideTheBoardIsNone_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("one past the last row") << 2 << 0;
        QTest::newRow("one past the last column") << 0 << 3;
        QTest::newRow("past both") << 2 << 3;
        QTest::newRow("before the first row") << -1 << 0;
        QTest::newRow("before the first column") << 0 << -1;
        QTest::newRow("far past") << 1000000 << 1000000;
    }

    void aCellAskedForOutsideTheBoardIsNone()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        auto form = gridForm();
        QAccessibleInterface* t = table(form->Image1);
        QVERIFY(!t->tableInterface()->cellAt(row, column));
        const int index = row * 3 + column;
        if (row < 0 || row >= 2 || column < 0 || column >= 3)
            QVERIFY(index < 0 || index >= 6 ? !t->child(index) : true);
        QVERIFY(!t->child(6));
        QVERIFY(!t->child(-1));
        QCOMPARE(t->indexOfChild(nullptr), -1);
        // The board's own cells are as they were.
        QCOMPARE(t->tableInterface()->cellAt(1, 2)->text(QAccessible::Name),
                 QString("row 2, column 3, empty"));
    }

    // The table itself says it is focused when it is the window's focus, or stands for it: a
    // picture that takes no keys in a window with no focused control, while the window is
    // active; never while another window is.
    void theTablesFocusFollowsTheWindowAndItsControls_data()
    {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<bool>("otherWindow");
        QTest::addColumn<bool>("focused");
        QTest::newRow("a board with the focus") << true << false << true;
        QTest::newRow("a board, another window active") << true << true << false;
        QTest::newRow("a well standing for the focus") << false << false << true;
        QTest::newRow("a well, another window active") << false << true << false;
    }

    void theTablesFocusFollowsTheWindowAndItsControls()
    {
        QFETCH(bool, keyed);
        QFETCH(bool, otherWindow);
        QFETCH(bool, focused);
        TKeyedForm board;
        TWellForm well;
        TForm& form = keyed ? static_cast<TForm&>(board) : well;
        if (keyed)
            board.loadText("keyed.form", kKeyed);
        else
            well.loadText("well.form", kWell);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget other;
        if (otherWindow) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        TImage* image = keyed ? board.Image1 : well.Image1;
        QCOMPARE(bool(table(image)->state().focused), focused);
        if (keyed)
            QVERIFY(table(image)->state().focusable);
    }

    // A Space and an arrow typed faster than the announcer runs: the press is said, then the
    // cell the cursor reached is the focus, in that order.
    void aPressAndAnArrowTypedFastAreEachTold()
    {
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* t = table(form.Image1);
        form.Image1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Image1, Qt::Key_Right);
        Heard heard;
        QTRY_COMPARE(heard.words.size(), 1);
        QTest::keyClick(form.Image1, Qt::Key_Space);
        QTest::keyClick(form.Image1, Qt::Key_Down);
        QTRY_COMPARE(heard.words.size(), 3);
        QCOMPARE(heard.words.mid(1),
                 (QStringList{"row 1, column 2, X, O to move", "row 2, column 2, empty / "}));
        QCOMPARE(t->focusChild()->text(QAccessible::Name), QString("row 2, column 2, empty"));
    }

    // A reader that first asks for the board as the board takes the focus, the cursor already
    // on it: it hears the cursor's cell as the focus, with whose turn it is.
    void aReaderThatFirstAsksAsTheBoardTakesTheFocusHearsTheCursorsCell()
    {
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Image1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Image1, Qt::Key_Right);
        QVERIFY(form.Image1->cursorShown());
        FocusSpy spy;
        QVERIFY(table(form.Image1));
        QTRY_COMPARE(spy.focused, QStringList{"row 1, column 2, empty / X to move"});
        // Told once: the next key moves on from there.
        QTest::keyClick(form.Image1, Qt::Key_Left);
        QTRY_COMPARE(spy.focused.size(), 2);
        QCOMPARE(spy.focused.last(), QString("row 1, column 1, empty / "));
    }

    // The cell that a renewal replaced answers where it stands, but neither shows nor is
    // focused: a reader must not take it for the cursor's cell.
    void aReplacedCellNeitherShowsNorIsFocused()
    {
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FocusSpy spy;
        QAccessibleInterface* t = table(form.Image1);
        form.Image1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Image1, Qt::Key_Right);
        QTRY_COMPARE(spy.focused.size(), 1);
        QAccessibleInterface* before = t->focusChild();
        QTest::keyClick(form.Image1, Qt::Key_Space);
        QTRY_COMPARE(spy.focused.size(), 2);
        QVERIFY(t->focusChild() != before);
        QVERIFY(before->isValid());
        QVERIFY(before->rect().isEmpty());
        QVERIFY(before->state().offscreen);
        QVERIFY(!before->state().focused);
        QVERIFY(t->focusChild()->state().focused);
        QVERIFY(!t->focusChild()->state().offscreen);
    }

    // A key that would take the cursor off the grid says the cell again, with the edge, each
    // time it comes.
    void aKeyAgainstAnEdgeSaysTheCellAndTheEdge_data()
    {
        QTest::addColumn<int>("toTheEdge"); // from row 1, column 2
        QTest::addColumn<int>("bump");
        QTest::addColumn<QString>("cell");
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::Key_Left) << "row 1, column 1, empty";
        QTest::newRow("home") << int(Qt::Key_Home) << int(Qt::Key_Home) << "row 1, column 1, empty";
        QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::Key_Right)
                               << "row 1, column 3, empty";
        QTest::newRow("end") << int(Qt::Key_End) << int(Qt::Key_End) << "row 1, column 3, empty";
        QTest::newRow("up") << 0 << int(Qt::Key_Up) << "row 1, column 2, empty";
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::Key_Down) << "row 2, column 2, empty";
    }

    void aKeyAgainstAnEdgeSaysTheCellAndTheEdge()
    {
        QFETCH(int, toTheEdge);
        QFETCH(int, bump);
        QFETCH(QString, cell);
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FocusSpy spy;
        QVERIFY(table(form.Image1)); // as a tool asks for it
        form.Image1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Image1, Qt::Key_Right);
        QTRY_COMPARE(spy.focused.size(), 1);
        if (toTheEdge) {
            QTest::keyClick(form.Image1, Qt::Key(toTheEdge));
            QTRY_COMPARE(spy.focused.size(), 2);
            QCOMPARE(spy.focused.last(), cell + " / ");
        }
        for (int time = 1; time <= 2; ++time) {
            const qsizetype before = spy.focused.size();
            QTest::keyClick(form.Image1, Qt::Key(bump));
            QTRY_COMPARE(spy.focused.size(), before + 1);
            QCOMPARE(spy.focused.last(), cell + " / edge");
        }
    }

    // A press by the mouse or through a cell's action moves no focus: it is told in the words of
    // a keyed press, from Qt 6.8 on as an announcement, before as a notice that shows.
    void aPressByThePointerOrAnActionIsAnnounced_data()
    {
        QTest::addColumn<bool>("byAction");
        QTest::newRow("the mouse") << false;
        QTest::newRow("the cell's action") << true;
    }

    void aPressByThePointerOrAnActionIsAnnounced()
    {
        QFETCH(bool, byAction);
        TKeyedForm form;
        form.loadText("keyed.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList said;
        standInForAnAssistiveTool([&](QAccessibleEvent* e) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (e->type() == QAccessible::Announcement)
                said << static_cast<QAccessibleAnnouncementEvent*>(e)->message();
#else
            QAccessibleInterface* notice = e->accessibleInterface();
            if (e->type() == QAccessible::ObjectShow && notice &&
                notice->role() == QAccessible::Notification)
                said << notice->text(QAccessible::Name);
#endif
        });
        QAccessibleInterface* t = table(form.Image1);
        QAccessibleInterface* cell = t->tableInterface()->cellAt(1, 2);
        for (int i = 0; i < 2; ++i) {
            if (byAction)
                cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            else
                QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(250, 150));
            QTRY_COMPARE(said.size(), i + 1);
        }
        standInForAnAssistiveTool({});
        QCOMPARE(form.marks[5], std::string("X"));
        QCOMPARE(said, (QStringList{"row 2, column 3, X, O to move", "row 2, column 3, X, taken"}));
    }

    // What a press did is not told while the box it opened is up: a reader reads the box.
    void aWinningPressIsNotToldWhileItsBoxIsUp_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("the mouse") << "mouse";
        QTest::newRow("the cell's action") << "action";
    }

    void aWinningPressIsNotToldWhileItsBoxIsUp()
    {
        QFETCH(QString, by);
        TWinningForm form;
        form.loadText("winning.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* cells = table(form.Image1);
        Heard heard;
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(150, 50));
        QTRY_COMPARE(heard.words.size(), 2); // a press with no box is told
        QStringList whileOpen{"not seen"};
        BoxAnswerer answer([&] {
            drainEvents();
            whileOpen = heard.words.mid(2);
        });
        if (by == "mouse")
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(250, 50));
        else
            cells->tableInterface()->cellAt(0, 2)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(answer.seen.size(), std::size_t(1));
        QCOMPARE(form.marks[2], std::string("X"));
        QVERIFY2(whileOpen.isEmpty(), qPrintable(whileOpen.join(" | ")));
    }

    // While a box is up the board behind it takes no press from a tool, as the window system
    // gives it none from the mouse: the game's handler must not run again under its box.
    void aToolsPressWhileABoxIsUpDoesNothing()
    {
        TWinningForm form;
        form.loadText("winning.form", kKeyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleTableInterface* cells = table(form.Image1)->tableInterface();
        Heard heard;
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(150, 50));
        QTRY_COMPARE(heard.words.size(), 2);
        std::vector<std::string> whileOpen;
        BoxAnswerer answer([&] {
            if (!whileOpen.empty())
                return;
            cells->cellAt(1, 0)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            drainEvents();
            whileOpen = form.marks;
        });
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(250, 50)); // the third: a box
        QTRY_COMPARE(answer.seen.size(), std::size_t(1));
        QCOMPARE(whileOpen, (std::vector<std::string>{"X", "O", "X", "empty", "empty", "empty"}));
        drainEvents();
        QCOMPARE(form.marks, whileOpen); // nor once the box has gone
        QCOMPARE(heard.words.size(), 2);
    }

    // A picture that stands for the focus comes anew only with a new description, never on a
    // mere repaint: a reader would read it whole again each time.
    void aPictureStandingForTheFocusIsToldAgainOnlyWhenItsDescriptionChanges()
    {
        TWellForm form;
        form.loadText("well.form", kWell);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(table(form.Image1)); // as a tool asks for it
        drainEvents();
        FocusSpy spy;
        const auto repaint = [&] {
            for (int i = 0; i < 3; ++i) {
                form.Image1->Canvas()->Rectangle(i, i, i + 20, i + 20);
                QVERIFY(paintsDone(form.Image1));
                drainEvents();
            }
        };
        repaint();
        QCOMPARE(spy.focused, QStringList());
        form.Image1->SetAccessibleDescription("The game is over.");
        repaint();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // This Qt tells a new description as the object, which no reader speaks: the picture is
        // told once as newly focused.
        QCOMPARE(spy.focused, QStringList{"well / The game is over."});
#endif
        const QStringList once = spy.focused;
        repaint();
        QCOMPARE(spy.focused, once);
    }

    void theBridgesWordsOnKeysStayOffStderr_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        // The first two rows are known by their text, as they come in the default category; the
        // next two by their category, whatever they say. The row after them has a category that
        // only begins like the bridge's and a text that only begins like its messages, and must
        // not match.
        QTest::newRow("a key answered late") << QByteArray("default")
                                             << "QSpiApplication::keyEventError "
                                                "\"org.freedesktop.DBus.Error.NoReply\""
                                             << true;
        QTest::newRow("the late answer") << QByteArray("default")
                                         << "QSpiApplication::notifyKeyboardListenerCallback "
                                            "with no queued key called"
                                         << true;
        QTest::newRow("the bridge's keyboard")
            << QByteArray("qt.accessibility.atspi.keyboard") << "anything" << true;
        QTest::newRow("the bridge") << QByteArray("qt.accessibility.atspi") << "anything" << true;
        QTest::newRow("another category")
            << QByteArray("qt.accessibility.atspia") << "QSpi" << false;
        QTest::newRow("the program's own") << QByteArray("default") << "a warning" << false;
    }

    void theBridgesWordsOnKeysStayOffStderr()
    {
        QFETCH(QByteArray, category);
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QCOMPARE(tellsOfAnAssistiveToolsRequest(category.constData(), text), kept);
    }
};

// The application is set up before the test object is made and shut down after it is gone, and the
// number of failed tests becomes the exit code. The moc file is included below because the class
// with Q_OBJECT is declared in a source file.
GAME_TEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
