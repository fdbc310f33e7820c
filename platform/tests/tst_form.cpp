// Forms built from descriptions, their windows, scaling and the controls' behaviour.

#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/menus.h"
#include "platform/qt_conversions.h"
#include "platform/tests/testkit.h"
#include "platform/timer.h"

#include <QAccessible>
#include <QBackingStore>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

const char* const kFullForm = R"(
Form1: TForm1
  Left 100  Top 50  Width 544  Height 375
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  OnCreate FormCreate
  OnKeyDown FormKeyDown
  Menu MainMenu1
  # a comment line
  Image1: TImage
    Left 16  Top 16  Width 300  Height 300
    OnMouseDown Image1MouseDown
  Button1: TButton
    Left 400  Top 80  Width 75  Height 25
    Caption "Button1"
    TabOrder 1
    OnClick Button1Click
  Edit1: TEdit
    Left 384  Top 48  Width 121  Height 21
    TabOrder 0
  Group1: TRadioGroup
    Left 336  Top 128  Width 185  Height 105
    Caption "Na tahu je"
    Radio3: TRadioButton
      Left 10  Top 60  Width 100  Height 17
      Caption "inner"
      Checked true
  Radio1: TRadioButton
    Left 360  Top 160  Width 113  Height 17
    Caption "first"
    Font "MS Sans Serif" 13px bold clRed
  Radio2: TRadioButton
    Left 360  Top 192  Width 113  Height 17
    Caption "second"
  Label1: TLabel
    Left 384  Top 16  Width 42  Height 12
    Caption "Label1"
  Timer1: TTimer
    OnTimer Timer1Timer
  MainMenu1: TMainMenu
    hra1: TMenuItem
      Caption "hra"
      start1: TMenuItem
        Caption "start"
        OnClick start1Click
)";

// Counterpart of kFullForm, with a field for each object the description declares and a method for
// each handler it names. The handlers only record what reached them, in counters and lists, so a
// test acts on a control and then reads these members.
class TFullForm : public TForm {
public:
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TRadioGroup* Group1 = nullptr;
    TRadioButton* Radio1 = nullptr;
    TRadioButton* Radio2 = nullptr;
    TRadioButton* Radio3 = nullptr;
    TLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* hra1 = nullptr;
    TMenuItem* start1 = nullptr;

    // How often each handler ran. loadFull leaves created at 1, since OnCreate runs during
    // loading, and the others start from 0.
    int created = 0, clicks = 0, starts = 0, ticks = 0;
    // Set by FormCreate, and true only if Image1 was already bound and still without a picture
    // when OnCreate ran.
    bool imageExistedAtCreate = false;
    std::vector<Press> presses;
    std::vector<Word> keys;

    void FormCreate(TObject*)
    {
        ++created;
        // The pointer is tested first, so an OnCreate that ran before the fields were bound would
        // leave the flag false instead of crashing. A picture appears with the first Canvas()
        // call, hence none is expected yet.
        imageExistedAtCreate = Image1 && Image1->Picture() == nullptr;
    }
    // The key arrives by reference and could be changed here; it is only copied, so keys holds the
    // codes as the form delivered them, in order.
    void FormKeyDown(TObject*, Word& key, TShiftState) { keys.push_back(key); }
    void Button1Click(TObject*) { ++clicks; }
    void start1Click(TObject*) { ++starts; }
    void Timer1Timer(TObject*) { ++ticks; }
    void Image1MouseDown(TObject*, TMouseButton b, TShiftState s, int x, int y)
    {
        presses.push_back({b, s, x, y});
    }

protected:
    // Ties the words of a description to this object's fields and handlers. The strings must match
    // the description: an object without a field is a fault, and so is a field that no object
    // fills, so a control added to kFullForm needs its line here and the reverse. A published
    // method may go unused, as TSmallForm's Image1MouseDown does in most descriptions.
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Field("Button1", Button1);
        p.Field("Edit1", Edit1);
        p.Field("Group1", Group1);
        p.Field("Radio1", Radio1);
        p.Field("Radio2", Radio2);
        p.Field("Radio3", Radio3);
        p.Field("Label1", Label1);
        p.Field("Timer1", Timer1);
        p.Field("MainMenu1", MainMenu1);
        p.Field("hra1", hra1);
        p.Field("start1", start1);
        p.Method("FormCreate", this, &TFullForm::FormCreate);
        p.Method("FormKeyDown", this, &TFullForm::FormKeyDown);
        p.Method("Button1Click", this, &TFullForm::Button1Click);
        p.Method("start1Click", this, &TFullForm::start1Click);
        p.Method("Timer1Timer", this, &TFullForm::Timer1Timer);
        p.Method("Image1MouseDown", this, &TFullForm::Image1MouseDown);
    }
};

// The least form the fault and layout tests can load. Image1 must appear in any description meant
// to load, because a field left unbound is itself a fault. The two handlers are empty but take
// different arguments, which lets a row name one where the other kind is wanted.
class TSmallForm : public TForm {
public:
    TImage* Image1 = nullptr;
    void FormCreate(TObject*) {}
    void Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Method("FormCreate", this, &TSmallForm::FormCreate);
        p.Method("Image1MouseDown", this, &TSmallForm::Image1MouseDown);
    }
};

// A small form with a timer, for the limits of every number a description gives.
class TTimedForm : public TSmallForm {
public:
    TTimer* Timer1 = nullptr;

protected:
    void Publish(TPublished& p) override
    {
        // The base call publishes Image1 and both handlers; without it a description of this form
        // would be refused for naming an object that has no field.
        TSmallForm::Publish(p);
        p.Field("Timer1", Timer1);
    }
};

// Loads the full form without showing it. A FormError passes to the caller, and the unique_ptr
// then frees the half-built form.
std::unique_ptr<TFullForm> loadFull(const char* text = kFullForm)
{
    auto form = std::make_unique<TFullForm>();
    form->loadText("full.form", text);
    // The timer runs from loading on, so it is stopped here to keep ticks from arriving in tests
    // about something else. Timer1 cannot be null at this point: a description that left it out
    // would have thrown above.
    form->Timer1->SetEnabled(false);
    return form;
}

// Loads, shows and activates the form, for tests that need real focus, painting or input.
std::unique_ptr<TFullForm> showFull()
{
    auto form = loadFull();
    form->show();
    form->activateWindow();
    // Focus and key tests depend on an active window. A timeout gives only a warning, so such a
    // test goes on and fails at its own checks, with this line in the log as the likely cause.
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("window not active");
    return form;
}

// Makes the form font of the descriptions render at another text height, as on a system
// where the chosen substitute is missing.
struct FontSwap {
    explicit FontSwap(const char* family)
    {
        // insertSubstitution adds to the end of a family's list, so the substitute installed
        // earlier would still come first and win if it were not removed.
        QFont::removeSubstitutions("MS Sans Serif");
        QFont::insertSubstitution("MS Sans Serif", family);
    }
    // Substitutions belong to the whole process, so they are put back here for the tests that
    // follow. The swap must be declared before the form is loaded, because the form's scale comes
    // from the text height measured during loading.
    ~FontSwap() { installFontSubstitutes(); }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the test of the same name then runs once for every row, reading the columns by name with
// QFETCH. Each test builds its own forms, so none depends on the state another leaves.
class FormTest : public QObject {
    Q_OBJECT

private slots:
    void loadsEveryObjectAndRunsOnCreateOnce()
    {
        auto form = loadFull();
        QCOMPARE(form->created, 1);
        QVERIFY(form->imageExistedAtCreate);
        QCOMPARE(form->Name, std::string("Form1"));
        QCOMPARE(form->Image1->Name, std::string("Image1"));
        QCOMPARE(form->windowTitle(), QString("Form1"));
        QCOMPARE(form->Button1->text(), QString("Button1"));
        QCOMPARE(form->Label1->text(), QString("Label1"));
        QCOMPARE(form->Group1->title(), QString("Na tahu je"));
        // Nesting in the description becomes widget parentage: Radio3 is indented under Group1,
        // while objects directly under the form go into its client area, not into the form widget
        // itself.
        QCOMPARE(form->Radio3->parentWidget(), form->Group1);
        QCOMPARE(form->Radio1->parentWidget(), form->client());
        QCOMPARE(form->Image1->geometry(), QRect(16, 16, 300, 300));
        QCOMPARE(form->Radio1->font().pixelSize(), 13);
        QVERIFY(form->Radio1->font().bold());
        QCOMPARE(form->Radio1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Edit1 has no Font line and takes the form's 11 px, whereas Radio1's own line gives it 13
        // px, bold and red.
        QCOMPARE(form->Edit1->font().pixelSize(), 11); // the form's font
        QCOMPARE(form->hra1->menu()->actions().size(), 1);
        QCOMPARE(form->menuBar(), form->MainMenu1);
    }

    // A name is a bare word, even where the quoted text names a real menu.
    void aQuotedNameOfTheMenuIsRefused()
    {
        std::string text = kFullForm;
        const std::string bare = "Menu MainMenu1";
        // Only the quotes differ from the accepted text, and MainMenu1 is still declared further
        // down, so the refusal can come from nothing but the quoting.
        text.replace(text.find(bare), bare.size(), "Menu \"MainMenu1\"");
        try {
            loadFull(text.c_str());
            QFAIL("loaded");
        } catch (const FormError& e) {
            QCOMPARE(e.line, 9);
            QCOMPARE(QString::fromStdString(e.word), QString("MainMenu1"));
            QVERIFY2(QString(e.what()).contains("not a name"), e.what());
        }
    }

    // Each row holds a description with one fault, the line to be reported and the word to be
    // named. Lines count from 1.
    void descriptionFaultsNameFileLineAndWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("word");
        const QString head = "Form1: TSmallForm\n  OnCreate FormCreate\n";
        const QString image = "  Image1: TImage\n    Left 1\n";
        QTest::newRow("unknown class") << head + "  Image1: TPicture\n" << 3 << "TPicture";
        QTest::newRow("unknown property") << head + image + "    Widht 30\n" << 5 << "Widht";
        QTest::newRow("number expected") << head + image + "    Width wide\n" << 5 << "wide";
        // With no value to point at, the fault names the property.
        QTest::newRow("missing value") << head + image + "    Width\n" << 5 << "Width";
        QTest::newRow("text expected") << head + "  Caption Form1\n" + image << 3 << "Form1";
        QTest::newRow("accessible name not a text") << head + image + "    AccessibleName board\n"
                                                    << 5 << "board";
        QTest::newRow("unknown colour") << head + "  Color clPink\n" + image << 3 << "clPink";
        QTest::newRow("bad font size") << head + "  Font \"X\" 11\n" + image << 3 << "11";
        QTest::newRow("font size of one character")
            << head + "  Font \"X\" 1\n" + image << 3 << "1";
        QTest::newRow("font size that is only its unit")
            << head + "  Font \"X\" px\n" + image << 3 << "px";
        QTest::newRow("unknown handler") << head + image + "    OnMouseDown Image1Click\n"
                                         << 5 << "Image1Click";
        QTest::newRow("handler of another kind") << head + image + "    OnMouseDown FormCreate\n"
                                                 << 5 << "FormCreate";
        QTest::newRow("no field for it") << head + image + "  Image2: TImage\n" << 5 << "Image2";
        QTest::newRow("field of another class") << head + "  Image1: TButton\n" << 3 << "TButton";
        // No line of the text is at fault when an object is absent, so the form's own line is
        // given, with the name of the field left empty.
        QTest::newRow("field left unbound") << head << 1 << "Image1";
        QTest::newRow("second object of a name") << head + image + "  Image1: TImage\n"
                                                 << 5 << "Image1";
        // The object has no field to go into either, yet the class is the word expected: whether
        // the parent can hold such a child is settled before the field is looked up.
        QTest::newRow("child its parent cannot hold") << head + image + "    T: TTimer\n"
                                                      << 5 << "TTimer";
        // The word keeps its opening quote, as the text was never closed. Elsewhere a quoted word
        // is reported without its quotes.
        QTest::newRow("unterminated text")
            << head + "  Caption \"Form1\n" + image << 3 << "\"Form1";
        // The reported word is a name for the character, since a tab itself would be invisible in
        // a message.
        QTest::newRow("tab indentation") << head + "\tLeft 1\n" + image << 3 << "tab";
        QTest::newRow("property outside any object") << "Left 1\n" + head << 1 << "Left";
        QTest::newRow("second form") << head + image + "Form2: TSmallForm\n" << 5 << "Form2";
        QTest::newRow("indented form")
            << "  Form1: TSmallForm\n    OnCreate FormCreate\n" + image << 1 << "Form1";
        QTest::newRow("a colon with no name") << head + image + "  : TImage\n" << 5 << ":";
        // Image1 is declared after the line that names it. A menu name may refer forward, as it
        // does in kFullForm, but a fault in it is still reported on the Menu line.
        QTest::newRow("menu that is no main menu")
            << head + "  Menu Image1\n" + image << 3 << "Image1";

        // A value is one whole word: nothing may follow it in the same word.
        QTest::newRow("place with characters after it") << head + image + "    Left 16px3\n"
                                                        << 5 << "16px3";
        QTest::newRow("form height with a letter after it")
            << head + "  Height 12x\n" + image << 3 << "12x";
        QTest::newRow("size with a fraction") << head + image + "    Width 1.5\n" << 5 << "1.5";
        QTest::newRow("tab order with a sign before it") << head + image + "    TabOrder +1\n"
                                                         << 5 << "+1";
        QTest::newRow("text height in px") << head + "  TextHeight 13px\n" + image << 3 << "13px";
        QTest::newRow("interval in ms") << head + image + "  Timer1: TTimer\n    Interval 50ms\n"
                                        << 6 << "50ms";
        QTest::newRow("font size with a digit after its unit")
            << head + "  Font \"X\" 11px3\n" + image << 3 << "11px3";
        QTest::newRow("font size with a unit twice")
            << head + "  Font \"X\" 11pxpx\n" + image << 3 << "11pxpx";
        QTest::newRow("font size with characters before its unit")
            << head + image + "    Font \"X\" 1x1pt\n"
            << 5 << "1x1pt";
        QTest::newRow("font size of one digit and no unit")
            << head + "  Font \"X\" 8\n" + image << 3 << "8";
        QTest::newRow("boolean with a letter after it")
            << head + image + "  Timer1: TTimer\n    Enabled falsey\n"
            << 6 << "falsey";
        QTest::newRow("colour with a letter after it")
            << head + "  Color clRedd\n" + image << 3 << "clRedd";
        QTest::newRow("handler with a letter after it") << head + image +
                                                               "    OnMouseDown "
                                                               "Image1MouseDownx\n"
                                                        << 5 << "Image1MouseDownx";
        QTest::newRow("menu name with a letter after it")
            << head + "  Menu Image1x\n" + image << 3 << "Image1x";
        // A quoted text is never a name, a number, a switch or a colour.
        QTest::newRow("quoted property name") << head + image + "    \"Left\" 16\n" << 5 << "Left";
        QTest::newRow("quoted form property name")
            << head + "  \"Caption\" \"Form1\"\n" + image << 3 << "Caption";
        QTest::newRow("quoted number") << head + image + "    Left \"16\"\n" << 5 << "16";
        QTest::newRow("quoted handler") << head + image + "    OnMouseDown \"Image1MouseDown\"\n"
                                        << 5 << "Image1MouseDown";
        QTest::newRow("quoted form handler")
            << "Form1: TSmallForm\n  OnCreate \"FormCreate\"\n" + image << 2 << "FormCreate";
        QTest::newRow("quoted menu name") << head + "  Menu \"Image1\"\n" + image << 3 << "Image1";
        QTest::newRow("quoted colour") << head + "  Color \"clRed\"\n" + image << 3 << "clRed";
        QTest::newRow("quoted boolean") << head + image + "  Timer1: TTimer\n    Enabled \"true\"\n"
                                        << 6 << "true";
        QTest::newRow("quoted font size")
            << head + "  Font \"X\" \"11px\"\n" + image << 3 << "11px";
        QTest::newRow("quoted font style")
            << head + "  Font \"X\" 11px \"bold\"\n" + image << 3 << "bold";
        // Neither this row nor the next reads as an object line. The expected word is the first on
        // the line, colon included, and not the quoted class.
        QTest::newRow("quoted class") << head + "  Image1: \"TImage\"\n" << 3 << "Image1:";
        QTest::newRow("quoted object name") << head + "  \"Image1:\" TImage\n" << 3 << "Image1:";

        // Numbers beyond any limit (each limit's bounds are eachLimitHoldsToItsBound's): beyond
        // them a value overflowed the geometry's arithmetic or asked for gigabytes of picture.
        QTest::newRow("place past int") << head + image + "    Left 2147483647\n"
                                        << 5 << "2147483647";
        // -2147483648 is the smallest int and so fits the type; a check for overflow alone would
        // let it pass. It is the lower limit of 0 for a size that has to refuse it.
        QTest::newRow("size below int") << head + image + "    Width -2147483648\n"
                                        << 5 << "-2147483648";
        QTest::newRow("form size below int")
            << head + "  Width -2147483648\n" + image << 3 << "-2147483648";
        // Too large for a 32-bit int, and still reported exactly as written, not as a wrapped or
        // clipped value.
        QTest::newRow("number past int") << head + image + "    Top 99999999999\n"
                                         << 5 << "99999999999";
        // Both sizes exceed 10000 and share one word, so the row holds whichever is refused first.
        // At four bytes a pixel such a picture would take 3.6 GB.
        QTest::newRow("picture of 30000 x 30000")
            << head + image + "    Width 30000  Height 30000\n"
            << 5 << "30000";
        // The scale is the ratio of the text heights; a fault names the form's font.
        QTest::newRow("font of 200 px at text height 1")
            << head + "  Font \"MS Sans Serif\" 200px\n  TextHeight 1\n" + image << 3
            << "MS Sans Serif";
        // Both numbers are within their own limits; the ratio between them is what is refused. The
        // Font line is blamed, not the TextHeight line after it.
        QTest::newRow("text height far above the font's")
            << head + "  Font \"X\" 11px\n  TextHeight 500\n" + image << 3 << "X";
        QTest::newRow("a picture scaled past 10000")
            << head + "  Font \"X\" 11px\n  TextHeight 5\n" + image + "    Width 5000\n"
            << 3 << "X";
        QTest::newRow("a form scaled past 10000")
            << head + "  Width 5000\n  Font \"X\" 11px\n  TextHeight 5\n" + image << 4 << "X";
    }

    void descriptionFaultsNameFileLineAndWord()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, word);
        // Loaded once for the row and dropped with it, so nothing from a failed load carries over
        // to the next.
        TSmallForm form;
        try {
            form.loadText("small.form", text.toStdString());
            QFAIL("loaded");
        } catch (const FormError& e) {
            QCOMPARE(QString::fromStdString(e.file), QString("small.form"));
            QCOMPARE(e.line, line);
            QCOMPARE(QString::fromStdString(e.word), word);
            QVERIFY(QString(e.what()).startsWith(QString("small.form:%1: ").arg(line)));
        }
    }

    // Line ends, comments, blank lines, how many properties a line and how deep a child is
    // indented change nothing; a shallower line belongs to the object indented as little.
    void theLayoutOfADescriptionIsFree_data()
    {
        QTest::addColumn<QString>("text");
        // The caption has two spaces between its letters on purpose: runs of spaces separate words
        // outside quotes but must survive inside them. The other rows say the same as this one in
        // another layout.
        const QString plain = "Form1: TSmallForm\n  Caption \"A  B\"\n  OnCreate FormCreate\n"
                              "  Image1: TImage\n    Left 1  Top 2\n    Width 3  Height 4\n";
        QTest::newRow("plain") << plain;
        // The carriage return must not stick to the last word of a line, where it would turn a
        // class, handler or number into an unknown one.
        QTest::newRow("CR LF line ends") << QString(plain).replace("\n", "\r\n");
        // Drops the final line break, so that the last property is ended by the end of the text.
        QTest::newRow("no line end at the end") << plain.chopped(1);
        // The comment at the margin stands in the middle of Image1. It must not count as a
        // shallower line, or Left and Width would go to the form instead.
        QTest::newRow("comments and blank lines")
            << "# head\n\nForm1: TSmallForm\n  # in the form\n  Caption \"A  B\"\n   \n"
               "  OnCreate FormCreate\n  Image1: TImage\n# at the margin\n    Left 1  Top 2\n"
               "        # deep\n    Width 3  Height 4\n\n";
        QTest::newRow("spaces at line ends and between")
            << "Form1: TSmallForm  \n  Caption    \"A  B\"   OnCreate  FormCreate \n"
               "  Image1:   TImage\n    Left 1 Top 2 Width 3 Height 4  \n";
        QTest::newRow("deeper indentation")
            << "Form1: TSmallForm\n      Caption \"A  B\"\n      OnCreate FormCreate\n"
               "      Image1: TImage\n         Left 1  Top 2\n         Width 3  Height 4\n";
        // Going back to two spaces closes Image1, so the caption and handler after it belong to
        // the form again.
        QTest::newRow("the form's lines after its child")
            << "Form1: TSmallForm\n  Image1: TImage\n    Left 1  Top 2\n    Width 3  Height 4\n"
               "  Caption \"A  B\"\n  OnCreate FormCreate\n";
    }

    void theLayoutOfADescriptionIsFree()
    {
        QFETCH(QString, text);
        TSmallForm form;
        form.loadText("small.form", text.toStdString());
        QCOMPARE(form.windowTitle(), QString("A  B"));
        QCOMPARE(form.Image1->geometry(), QRect(1, 2, 3, 4));
        QCOMPARE(form.Image1->parentWidget(), form.client());
    }

    // Several properties stand at their limits together, with sizes of 0 among them. No TextHeight
    // is given, and the scale stays 1 even beside a font of 500 pt, so the numbers can be compared
    // unscaled.
    void numbersAtTheirLimitsLoad()
    {
        TSmallForm form;
        form.loadText("small.form", "Form1: TSmallForm\n"
                                    "  Left -10000  Top 10000  Width 10000  Height 0\n"
                                    "  Font \"MS Sans Serif\" 500pt\n"
                                    "  OnCreate FormCreate\n"
                                    "  Image1: TImage\n"
                                    "    Left -10000  Top 10000  Width 10000  Height 0\n"
                                    "    Font \"X\" 1px\n"
                                    "    TabOrder 10000\n");
        QCOMPARE(form.scale(), 1.0);
        QCOMPARE(form.Image1->geometry(), QRect(-10000, 10000, 10000, 0));
        QCOMPARE(form.pos(), QPoint(-10000, 10000));
    }

    // Each number loads at either bound of its limits and is refused one past it, with the place
    // and the word. The bounds are written here, not taken from the loader: a bound moved in the
    // code fails its row.
    void eachLimitHoldsToItsBound_data()
    {
        QTest::addColumn<QString>("text"); // %1 the number
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("past");
        QTest::addColumn<QString>("unit"); // what follows the number in its word
        const QString head = "Form1: TTimedForm\n  OnCreate FormCreate\n";
        const QString tail = "  Image1: TImage\n  Timer1: TTimer\n";
        const QString image = "  Timer1: TTimer\n  Image1: TImage\n";
        // Adds two rows for a limit, one at each end, pairing the bound with the number just
        // outside it. For the form's width that gives 0 with -1 and 10000 with 10001. The unit is
        // kept apart because the refused word includes it, as in "501px".
        const auto both = [](const char* name, const QString& text, int line, int least, int most,
                             const char* unit = "") {
            QTest::addRow("%s at %d", name, least) << text << line << least << least - 1 << unit;
            QTest::addRow("%s at %d", name, most) << text << line << most << most + 1 << unit;
        };
        both("form left", head + "  Left %1\n" + tail, 3, -10000, 10000);
        both("form top", head + "  Top %1\n" + tail, 3, -10000, 10000);
        both("form width", head + "  Width %1\n" + tail, 3, 0, 10000);
        both("form height", head + "  Height %1\n" + tail, 3, 0, 10000);
        both("left", head + image + "    Left %1\n", 5, -10000, 10000);
        both("top", head + image + "    Top %1\n", 5, -10000, 10000);
        both("width", head + image + "    Width %1\n", 5, 0, 10000);
        both("height", head + image + "    Height %1\n", 5, 0, 10000);
        both("tab order", head + image + "    TabOrder %1\n", 5, 0, 10000);
        both("font in px", head + image + "    Font \"X\" %1px\n", 5, 1, 500, "px");
        both("font in pt", head + image + "    Font \"X\" %1pt\n", 5, 1, 500, "pt");
        // arg() replaces every %1, so the text height follows the font size and their ratio stays
        // near 1; a fixed text height would have the scale refused before the size reached 500. At
        // 501 both lines are out of range, and the fault is expected on the font's, which comes
        // first.
        both("form font in px", head + "  Font \"X\" %1px\n  TextHeight %1\n" + tail, 3, 1, 500,
             "px");
        both("form font in pt", head + "  Font \"MS Sans Serif\" %1pt\n" + tail, 3, 1, 500, "pt");
        both("interval", head + "  Image1: TImage\n  Timer1: TTimer\n    Interval %1\n", 5, 0,
             86'400'000);
        // The text height set beside a font of the same size in px: the form scales a little.
        both("text height", head + "  TextHeight %1\n  Font \"X\" %1px\n" + tail, 3, 1, 500);
    }

    void eachLimitHoldsToItsBound()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, bound);
        QFETCH(int, past);
        QFETCH(QString, unit);
        try {
            // This form lives only inside the try block. The refused number gets a form of its own
            // below, so neither load can affect the other.
            TTimedForm form;
            form.loadText("limits.form", text.arg(bound).toStdString());
        } catch (const FormError& e) {
            QFAIL(e.what());
        }
        TTimedForm form;
        try {
            form.loadText("limits.form", text.arg(past).toStdString());
            QFAIL("loaded one past the bound");
        } catch (const FormError& e) {
            QCOMPARE(e.line, line);
            // The word is rebuilt with its unit: for the upper bound in points, 501 and "pt" give
            // "501pt".
            QCOMPARE(QString::fromStdString(e.word), QString::number(past) + unit);
        }
    }

    // A size in px is the character height, one in pt points at 96 dpi; the words after it
    // switch on styles and set the colour, in any order.
    void aDescribedFontGivesItsSizeStylesAndColour_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("styles");
        QTest::addColumn<QColor>("colour");
        // The colour expected where the font names none.
        const QColor text = toQColor(clWindowText);
        QTest::newRow("px") << "11px" << 11 << "" << text;
        // Points become pixels by 96 / 72, to the nearest: 8 pt is 10.67 and gives 11, 10 pt is
        // 13.33 and gives 13, and 9 pt is exactly 12.
        QTest::newRow("pt") << "8pt" << 11 << "" << text;
        QTest::newRow("pt, rounded down") << "10pt" << 13 << "" << text;
        QTest::newRow("bold and a colour") << "13px bold clRed" << 13 << "b" << QColor(255, 0, 0);
        QTest::newRow("colour first, italic and underline")
            << "9pt clBlue italic underline" << 12 << "iu" << QColor(0, 0, 255);
        QTest::newRow("the character set changes nothing")
            << "11px ansi clWindowText" << 11 << "" << text;
        QTest::newRow("every style") << "1px underline bold italic" << 1 << "biu" << text;
    }

    void aDescribedFontGivesItsSizeStylesAndColour()
    {
        QFETCH(QString, font);
        QFETCH(int, pixels);
        QFETCH(QString, styles);
        QFETCH(QColor, colour);
        TSmallForm form;
        // Left follows the font on the same line, so the loader has to tell where the font's
        // optional words stop. Were Left taken for one of them, the load would fail or the image
        // would stay at 0.
        form.loadText("small.form", QString("Form1: TSmallForm\n"
                                            "  OnCreate FormCreate\n"
                                            "  Image1: TImage\n"
                                            "    Font \"MS Sans Serif\" %1  Left 3\n")
                                        .arg(font)
                                        .toStdString());
        const QFont f = form.Image1->font();
        QCOMPARE(f.pixelSize(), pixels);
        QCOMPARE(f.bold(), styles.contains('b'));
        QCOMPARE(f.italic(), styles.contains('i'));
        QCOMPARE(f.underline(), styles.contains('u'));
        QCOMPARE(form.Image1->palette().color(QPalette::WindowText), colour);
        QCOMPARE(form.Image1->x(), 3); // the next property is read after the font's words
    }

    void missingEmbeddedDescriptionIsAFault()
    {
        TSmallForm form;
        // load() takes the name of an embedded description, unlike loadText(), which gets the text
        // itself. An unknown name has to throw instead of leaving an empty form.
        QVERIFY_THROWS_EXCEPTION(FormError, form.load("nowhere/main_form.form"));
    }

    // A description gives the size of the whole window, frame included, and the client area is
    // what remains: 536 x 329 for this form.
    void outerSizeGivesTheClientArea()
    {
        auto form = showFull();
        // 544 x 375 outside, less borders, title bar and menu bar; the menu bar sits on top.
        QCOMPARE(form->client()->size(), QSize(544 - 8, 375 - 8 - 19 - 19));
        // The form widget holds the menu bar and the client area, one above the other, so its
        // height is their sum; the title bar and borders are outside it.
        QCOMPARE(form->size().height(),
                 form->client()->height() + form->menuBar()->sizeHint().height());
        QCOMPARE(form->pos(), QPoint(100, 50));
    }

    void clientAreaNeverCutsAControl()
    {
        std::string text = kFullForm;
        // 200 x 100 outside would leave 192 x 54 for the client area, less than the controls need.
        // The 21 is the length of the text replaced.
        text.replace(text.find("Width 544  Height 375"), 21, "Width 200  Height 100");
        auto form = loadFull(text.c_str());
        form->show();
        // The width comes from Group1, 336 + 185 = 521, and the height from Image1, 16 + 300 =
        // 316. Radio3's place is relative to Group1 and does not count here.
        QCOMPARE(form->client()->size(), QSize(521, 316)); // Group1's right, Image1's bottom
    }

    void describedFacesResolveToTheirChosenSubstitutes_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("textHeight");
        // The last column is the text height at 11 px, which is not the pixel size: these faces
        // need 12 or 13 px for a line.
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "Liberation Sans" << 12;
        QTest::newRow("Tempus Sans ITC") << "Tempus Sans ITC"
                                         << "Comic Neue" << 13;
        QTest::newRow("Copperplate Gothic Light") << "Copperplate Gothic Light"
                                                  << "Linux Biolinum O" << 13;
    }

    void describedFacesResolveToTheirChosenSubstitutes()
    {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QFETCH(int, textHeight);
        TFont font;
        font.Name = face.toStdString();
        font.Height = 11;
        // QFontInfo reports the font actually in use, not the one asked for, so a substitute
        // missing from the system shows up here.
        QCOMPARE(QFontInfo(toQFont(font)).family(), family);
        QCOMPARE(QFontInfo(toQFont(font)).pixelSize(), 11);
        // What the layer records as the reference is what this system renders.
        QCOMPARE(substituteTextHeight(font.Name, 11), std::optional<int>(textHeight));
        // A form's scale is the measured height over the recorded one. If the installed font
        // rendered differently from the record, forms in this face would no longer load at scale
        // 1.
        QCOMPARE(measuredTextHeight(font.Name, 11), textHeight);
    }

    void describedFontsKeepTheirSizeAt96Dpi()
    {
        auto form = loadFull();
        QCOMPARE(form->scale(), 1.0);
        QCOMPARE(form->Image1->size(), QSize(300, 300));
        QCOMPARE(form->Image1->Picture(), nullptr); // no picture until the first Canvas()
        QVERIFY(form->Image1->Canvas() != nullptr);
        QVERIFY(form->Image1->Picture() != nullptr);
        QCOMPARE(form->Image1->Picture()->size(), QSize(300, 300));
    }

    void aTallerTextHeightScalesEveryPlaceAndSize()
    {
        FontSwap swap("DejaVu Sans");
        // The text height that Qt's own metrics give the swapped-in face, against the 12 px the
        // description was laid out for; a place or size v becomes v * height / 12, to the nearest.
        QFont swapped("DejaVu Sans");
        swapped.setPixelSize(11);
        const int height = QFontMetrics(swapped).height();
        // Makes sure that the swap really enlarges the text. At 12 or less the scale would be 1
        // and the comparisons below would prove nothing.
        QVERIFY(height > 12);
        auto form = loadFull();
        QCOMPARE(form->scale(), height / 12.0);
        // Adding half the divisor rounds to the nearest in integer arithmetic, for values of 0 or
        // more. At a height of 13, 16 becomes 214 / 12 = 17 and 300 becomes 3906 / 12 = 325. Place
        // and size are rounded separately.
        const auto s = [height](int v) { return (v * height + 6) / 12; };
        QCOMPARE(form->Image1->geometry(), QRect(s(16), s(16), s(300), s(300)));
        QCOMPARE(form->Button1->geometry(), QRect(s(400), s(80), s(75), s(25)));
        QCOMPARE(form->Radio3->geometry(), QRect(s(10), s(60), s(100), s(17)));
        QCOMPARE(form->Image1->Picture(), nullptr);
        QVERIFY(form->Image1->Canvas() != nullptr);
        QVERIFY(form->Image1->Picture() != nullptr);
        // The picture is made after scaling, at the scaled size, so that it fills the control.
        QCOMPARE(form->Image1->Picture()->size(), QSize(s(300), s(300)));
        form->show();
        // 521 and 316 are the right and bottom edges of the outermost controls, as in
        // clientAreaNeverCutsAControl. The window may be larger than that, hence no exact size.
        QVERIFY(form->client()->width() >= s(521));
        QVERIFY(form->client()->height() >= s(316));
    }

    // Shrunk, the form would cut off the pictures, which the games draw at described sizes.
    void aShorterTextHeightScalesNothing()
    {
        // A face whose text is shorter than the 12 px the description was laid out for (from
        // fonts-dejavu-extra, one of the test packages).
        FontSwap swap("DejaVu Math TeX Gyre");
        QFont swapped("DejaVu Math TeX Gyre");
        swapped.setPixelSize(11);
        // Qt quietly falls back to another face when one is not installed. This check turns a
        // missing font package into a clear failure here.
        QCOMPARE(QFontInfo(swapped).family(), QString("DejaVu Math TeX Gyre"));
        QVERIFY(QFontMetrics(swapped).height() < 12);
        auto form = loadFull();
        // The ratio of the heights is below 1, and the scale stops at 1 instead of following it
        // down.
        QCOMPARE(form->scale(), 1.0);
        QCOMPARE(form->Image1->geometry(), QRect(16, 16, 300, 300));
        QCOMPARE(form->Button1->geometry(), QRect(400, 80, 75, 25));
        QVERIFY(form->Image1->Canvas());
        QCOMPARE(form->Image1->Picture()->size(), QSize(300, 300));
    }

    void checkingARadioButtonClearsOnlyItsSiblings()
    {
        auto form = loadFull();
        form->Radio1->SetChecked(true);
        QVERIFY(form->Radio1->Checked());
        // Radio3 is described as checked and lives in Group1, while Radio1 is a child of the
        // client area. Exclusion works among children of one parent, so both may be on together.
        QVERIFY(form->Radio3->Checked()); // another parent
        form->Radio2->SetChecked(true);
        QVERIFY(!form->Radio1->Checked());
        QVERIFY(form->Radio2->Checked());
        // Code can switch a checked button off, leaving no button of its parent on. A click does
        // not do that, as clickingARadioButtonSelectsIt shows.
        form->Radio2->SetChecked(false);
        QVERIFY(!form->Radio2->Checked());
    }

    // Assistive tools see radio buttons, and which one is checked.
    void radioButtonsAreRadioButtonsToAssistiveTools()
    {
        auto form = loadFull();
        form->Radio2->SetChecked(true);
        // Qt keeps and frees these interfaces itself, so the test does not delete them.
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(form->Radio1);
        QAccessibleInterface* second = QAccessible::queryAccessibleInterface(form->Radio2);
        QVERIFY(first && second);
        QCOMPARE(first->role(), QAccessible::RadioButton);
        QCOMPARE(first->text(QAccessible::Name), QString("first"));
        QVERIFY(first->state().checkable);
        QVERIFY(!first->state().checked);
        QVERIFY(second->state().checked);
    }

    // The caption takes the font's colour; the circle and its dot do not.
    void aRadioButtonsFontColourIsItsCaptionsOnly()
    {
        auto form = showFull();
        form->Radio1->SetChecked(true);
        // Radio1 is the one button described with a red font, which makes its caption easy to tell
        // from the rest by colour.
        const QImage shot = form->Radio1->grab().toImage();
        QStyleOptionButton option;
        // The style places the circle, so its rectangle is asked for with the button's own state
        // instead of being assumed.
        option.initFrom(form->Radio1);
        const QRect indicator = form->Radio1->style()->subElementRect(
            QStyle::SE_RadioButtonIndicator, &option, form->Radio1);
        // Counts pixels whose red exceeds their green by more than 60. Greys, black and white have
        // equal parts and do not count, while blended edges of red letters mostly do.
        auto reddish = [&](QRect area) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (QColor c = shot.pixelColor(x, y); c.red() > c.green() + 60)
                        ++n;
            return n;
        };
        QCOMPARE(reddish(indicator), 0);
        // The area to the right of the circle, at full height. More than 10 reddish pixels show
        // that a caption was drawn there, so the zero above is not due to an empty picture.
        QVERIFY(reddish(QRect(indicator.right() + 1, 0, shot.width() - indicator.right() - 1,
                              shot.height())) > 10);
    }

    // Not the form's font: the bar and its drop-down menus share the platform's.
    void theMenuBarAndItsMenusShareThePlatformsFont()
    {
        std::string text = kFullForm;
        // Matches the form's Font line, since Radio1's has another size. The form then has a face
        // unlike the platform's, and a menu that took over the form's font would be noticed.
        text.replace(text.find("\"MS Sans Serif\" 11px"), 20, "\"Tempus Sans ITC\" 11px");
        auto form = loadFull(text.c_str());
        QCOMPARE(QFontInfo(form->font()).family(), QString("Comic Neue"));
        for (const QFont& font : {form->MainMenu1->font(), form->hra1->menu()->font()}) {
            QCOMPARE(QFontInfo(font).family(), QString("Liberation Sans"));
            QCOMPARE(QFontInfo(font).pixelSize(), 11);
        }
    }

    void clickingARadioButtonSelectsIt()
    {
        auto form = showFull();
        form->Radio1->SetChecked(true);
        // The point is at the left end and about half the height of the 17 px button, on or near
        // its circle.
        QTest::mouseClick(form->Radio2, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(form->Radio2->Checked());
        QVERIFY(!form->Radio1->Checked());
        // A click on the one already checked leaves it so.
        QTest::mouseClick(form->Radio2, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(form->Radio2->Checked());
        QVERIFY(!form->Radio1->Checked());
    }

    // Edit1 has TabOrder 0 and Button1 has 1, although Button1 is described first: the numbers
    // decide, not the order of the lines.
    void tabOrderDecidesTheFirstFocus()
    {
        auto form = showFull();
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Button1);
    }

    // Both Enter keys have rows because Qt gives them different codes. A plain QPushButton answers
    // Space but takes Enter only when it is a default or auto-default button.
    void aFocusedButtonIsPressedByEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void aFocusedButtonIsPressedByEnterAndSpace()
    {
        QFETCH(int, key);
        auto form = showFull();
        form->Button1->setFocus();
        QTest::keyClick(form->Button1, Qt::Key(key));
        // keyClick sends a press and a release; together they must count as one click.
        QCOMPARE(form->clicks, 1);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->clicks, 2);
    }

    void everyPressOnTheImageIsAMouseDown_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("left") << int(Qt::LeftButton) << int(mbLeft);
        QTest::newRow("right") << int(Qt::RightButton) << int(mbRight);
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(mbMiddle);
    }

    void everyPressOnTheImageIsAMouseDown()
    {
        QFETCH(int, button);
        QFETCH(int, expected);
        auto form = showFull();
        QTest::mouseClick(form->Image1, Qt::MouseButton(button), Qt::ShiftModifier, QPoint(29, 31));
        // The click also sends a release, which must not be recorded as a second press.
        QCOMPARE(form->presses.size(), std::size_t(1));
        QCOMPARE(int(form->presses[0].button), expected);
        QCOMPARE(form->presses[0].x, 29);
        QCOMPARE(form->presses[0].y, 31);
        QVERIFY(form->presses[0].shift & ssShift);
    }

    void theSecondPressOfADoubleClickIsAPress()
    {
        auto form = showFull();
        // As the window system sends it: a click, then the second press as a double click.
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(40, 50));
        QTest::mouseDClick(form->Image1, Qt::LeftButton, {}, QPoint(40, 50));
        QCOMPARE(form->presses.size(), std::size_t(2));
        QCOMPARE(form->presses[1].x, 40);
        // Qt sends the second press as a double-click event in place of an ordinary press, so an
        // image that listened for presses alone would miss it. The handler can still tell the two
        // apart by this flag.
        QVERIFY(form->presses[1].shift & ssDouble);
    }

    void keysReachTheFormWithTheirKeyCodes()
    {
        auto form = showFull();
        form->Edit1->clearFocus();
        form->Button1->clearFocus();
        form->Radio1->setFocusPolicy(Qt::NoFocus);
        // With no control able to take focus, the keys go to the form itself, and arrows or Space
        // are not used up by a radio button or the edit box.
        for (QWidget* w : {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->Button1),
                           static_cast<QWidget*>(form->Radio1), static_cast<QWidget*>(form->Radio2),
                           static_cast<QWidget*>(form->Radio3)})
            w->setFocusPolicy(Qt::NoFocus);
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space,
                          Qt::Key_A, Qt::Key_Tab})
            QTest::keyClick(form.get(), k);
        // keyClick presses the modifier keys as keys of their own before the arrow, which is where
        // the codes 16 and 17 in the expected list come from.
        QTest::keyClick(form.get(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        // The last argument marks the event as an auto-repeat. A key held down must go on reaching
        // the handler.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, true);
        QApplication::sendEvent(form.get(), &repeat);
        // Tab is sent after A but has no entry here: it does not reach OnKeyDown. The other keys
        // appear in the order sent, with Space as 32 and A as 65.
        const std::vector<Word> expected{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 32,
                                         65,      16,    17,       VK_LEFT, VK_DOWN};
        QCOMPARE(form->keys, expected);
    }

    // A menu of the bar shows as open only while it is open or the keys have reached it: the
    // pointer merely over it changes nothing.
    void aMenuUnderThePointerIsNotDrawnAsOpen()
    {
        auto form = showFull();
        TMainMenu* bar = form->MainMenu1;
        const QImage atRest = bar->grab().toImage();
        // Sent to the window, not to the bar, so the position is first mapped from the bar to the
        // form.
        QTest::mouseMove(form->windowHandle(),
                         bar->mapTo(form.get(), bar->actionGeometry(form->hra1).center()));
        // Waits until the bar has noticed the pointer. Comparing pictures before that would
        // succeed without testing anything.
        QTRY_COMPARE(bar->activeAction(), form->hra1);
        QCOMPARE(bar->grab().toImage(), atRest);
        form->hra1->menu()->popup(QPoint(0, 0)); // not drawn as open: its look must differ
        bar->setActiveAction(form->hra1);
        QTRY_VERIFY(form->hra1->menu()->isVisible());
        QVERIFY(bar->grab().toImage() != atRest);
        // An open popup takes mouse and keyboard input, so it is closed before the form goes away.
        form->hra1->menu()->hide();
    }

    void menuItemsRunTheirHandlers()
    {
        auto form = loadFull();
        form->start1->trigger();
        QCOMPARE(form->starts, 1);
        QCOMPARE(form->hra1->text(), QString("hra"));
        QVERIFY(form->start1->shortcut().isEmpty());
    }

    void timerTicksEverySecondFromTheLoadingOfTheForm()
    {
        // Built directly, because loadFull would switch off the very timer under test.
        auto form = std::make_unique<TFullForm>();
        form->loadText("full.form", kFullForm);
        QVERIFY(form->Timer1->Enabled());
        QVERIFY(form->Timer1->isActive());
        // The description gives no interval, so this is the default.
        QCOMPARE(form->Timer1->interval(), 1000);
        QCOMPARE(form->Timer1->timerType(), Qt::PreciseTimer);
        // Shortens the wait and also shows that a new interval leaves a running timer running. Two
        // ticks are awaited because one could come from a timer that fires just once.
        form->Timer1->SetInterval(20);
        QTRY_VERIFY_WITH_TIMEOUT(form->ticks >= 2, 2000);
        form->Timer1->SetEnabled(false);
        QVERIFY(!form->Timer1->isActive());
        const int ticks = form->ticks;
        // Lets pending events through, so that a tick already queued when the timer was switched
        // off would be noticed.
        drainEvents();
        QCOMPARE(form->ticks, ticks);
    }

    void timerDescribedAsOffStaysOff()
    {
        std::string text = kFullForm;
        // Enabled comes before Interval on purpose: setting the interval afterwards must not start
        // the timer. The 19 is the length of the text replaced.
        text.replace(text.find("OnTimer Timer1Timer"), 19,
                     "OnTimer Timer1Timer  Enabled false  Interval 50");
        auto form = std::make_unique<TFullForm>();
        form->loadText("full.form", text);
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(form->Timer1->interval(), 50);
    }

    // After each change of state, and back, the window shows just what a window painted afresh
    // in that state shows.
    void aRadioButtonsNewStateShowsAsInAFreshWindow()
    {
        // The edit box's caret would blink between the windows compared.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // A failed check returns from the test early, and the guard restores the setting on that
        // path too.
        auto restoreFlash = qScopeGuard([&] { QApplication::setCursorFlashTime(flashTime); });
        // What the window shows: its whole backing store, in device pixels.
        auto shown = [](TFullForm& form) {
            if (!paintsDone(&form))
                qWarning("window not painted");
            // Needs a backing store that paints into a QImage; with another paint device the
            // reference cast throws std::bad_cast. The copy is a deep one, so later painting, or
            // the end of the form, does not change the picture.
            return dynamic_cast<QImage&>(*form.backingStore()->paintDevice()).copy();
        };
        // Makes the reference picture for a state: the button is checked before the window is
        // shown, so no repainting after a change is involved.
        auto fresh = [&](bool firstChecked) {
            auto form = loadFull();
            (firstChecked ? form->Radio1 : form->Radio2)->SetChecked(true);
            // In place before show(), so that it catches the first painting, which the wait below
            // depends on.
            PaintSpy painted(form->Radio1);
            // Active, as the window it is compared with: an active window shows its focus.
            form->show();
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("window not active");
            if (!QTest::qWaitFor([&] { return !painted.painted.isEmpty(); }))
                qWarning("window not painted");
            return shown(*form);
        };
        const QImage firstOn = fresh(true), secondOn = fresh(false);
        // If the two states looked alike, the comparisons in the loop would succeed whatever was
        // painted.
        QVERIFY(firstOn != secondOn);

        auto form = showFull();
        form->Radio2->SetChecked(true);
        QVERIFY(repaintedWhole(form->Radio1));
        QVERIFY(repaintedWhole(form->Radio2));
        PaintSpy first(form->Radio1), second(form->Radio2);
        // Radio2 is on when the loop starts, so each of the four steps changes both buttons, one
        // on and one off, and each state is reached twice.
        for (TRadioButton* checked : {form->Radio1, form->Radio2, form->Radio1, form->Radio2}) {
            first.painted = second.painted = {};
            checked->SetChecked(true);
            // The button that was cleared has to repaint as well as the one checked; were it left
            // out, two dots would show.
            QTRY_VERIFY(!first.painted.isEmpty() && !second.painted.isEmpty());
            QCOMPARE(shown(*form), checked == form->Radio1 ? firstOn : secondOn);
        }
    }

    void imageShowsTheWindowColourUntilItsCanvasIsMade()
    {
        auto form = showFull();
        const QColor face = toQColor(clBtnFace);
        // Without a picture the image shows the form's face colour and so blends into the window.
        QCOMPARE(form->Image1->grab().toImage().pixelColor(5, 5), face);
        TCanvas* canvas = form->Image1->Canvas();
        canvas->Brush.Color = clRed;
        canvas->Rectangle(0, 0, 10, 10);
        QCOMPARE(form->Image1->grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
        // Outside the rectangle the new picture is white, not the window's colour: the first
        // Canvas() call changes how the whole image looks.
        QCOMPARE(form->Image1->grab().toImage().pixelColor(50, 50), QColor(255, 255, 255));
    }

    // Everything drawn in one handler reaches the screen as one rectangle round it, and
    // nothing else of the image is repainted.
    void imageRepaintsOnlyWhatDrawingTouched()
    {
        auto form = showFull();
        TCanvas* canvas = form->Image1->Canvas();
        PaintSpy spy(form->Image1);
        // Making the canvas changes the whole image. That repaint must be over, and the spy
        // emptied, before the drawing under test, or it would be counted with it.
        QVERIFY(repaintedWhole(form->Image1));
        spy.painted = {};
        canvas->Rectangle(10, 10, 20, 20);
        canvas->Pen.Width = 2;
        canvas->Ellipse(50, 40, 64, 54);
        QTRY_VERIFY(!spy.painted.isEmpty());
        // One rectangle from the corner of the first shape, 10,10, to the far corner of the
        // second: 10 + 54 = 64 and 10 + 44 = 54. Two separate rectangles, or a margin round the
        // wider pen, would fail here.
        QCOMPARE(spy.painted, QRegion(10, 10, 54, 44));
        // A point on the rectangle's left edge, read from the picture. The next check takes the
        // ellipse's leftmost point at half its height, (40 + 54) / 2 = 47, from the widget as
        // shown.
        QCOMPARE(pixel(*form->Image1->Picture(), 10, 15), QColor(0, 0, 0));
        QCOMPARE(form->Image1->grab().toImage().pixelColor(50, 47), QColor(0, 0, 0));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated tst_form.moc has to be
// included after it, or the meta-object code would be missing at link time.
GAME_TEST_MAIN(FormTest)
#include "tst_form.moc"
