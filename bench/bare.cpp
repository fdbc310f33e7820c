// The floor the games are measured against: plain Qt with the window and controls of one game
// (bare vornel|ladrim|brenvik), whose press and key do the same visible work as the game's: the
// mark drawn and the turn shown, the letter written, the well drawn again. bare board is Vornel's
// board as a plain table, for what a screen reader costs an arrow there.

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

QFont face(const char* family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The picture as plain Qt keeps one: an image drawn into by the handlers, whose changed part
// is asked to repaint and copied to the screen.
class Picture : public QWidget {
public:
    Picture(QWidget* parent, QRect geometry)
        : QWidget(parent), m_picture(geometry.size(), QImage::Format_RGB32)
    {
        setGeometry(geometry);
        m_picture.fill(Qt::white);
    }

    QImage& picture() { return m_picture; }
    std::function<void(QPoint)> pressed;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).drawImage(event->rect(), m_picture, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (pressed)
            pressed(event->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    QImage m_picture;
};

// A falling-block well drawn whole on every paint, as plain Qt draws a board: a rectangle with
// pen and brush for each cell, the piece over them.
class Well : public QWidget {
public:
    Well(QWidget* parent, QRect geometry) : QWidget(parent)
    {
        setGeometry(geometry);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void shift(int dx)
    {
        m_column = std::clamp(m_column + dx, 1, 8);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        auto cell = [&](int s, int t) { p.drawRect(15 * s - 14, 15 * t - 14, 13, 13); };
        for (int s = 1; s <= 10; ++s)
            for (int t = 1; t <= 20; ++t) {
                p.setBrush(t > 16 && (s + t) % 3 != 0 ? Qt::blue : Qt::white);
                cell(s, t);
            }
        p.setBrush(Qt::red);
        for (auto [s, t] : {std::pair{0, 5}, std::pair{1, 5}, std::pair{2, 5}, std::pair{1, 4}})
            cell(m_column + s, t);
    }

private:
    int m_column = 4;
};

class Window : public QMainWindow {
public:
    QWidget* client = new QWidget(this);
    Well* well = nullptr;

    Window() { setCentralWidget(client); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (well)
            well->shift(event->key() == Qt::Key_Left ? -1 : 1);
    }
};

// A press draws the mover's mark where it lands, a red circle or a blue cross, and hands the
// turn to the other radio button.
void vornel(Window& w)
{
    w.setGeometry(192, 107, 536, 348);
    w.setFont(face("Liberation Sans", 11));
    auto* picture = new Picture(w.client, QRect(16, 16, 300, 300));
    {
        QPainter p(&picture->picture());
        for (int i = 1; i < 10; ++i) {
            p.drawLine(30 * i, 0, 30 * i, 300);
            p.drawLine(0, 30 * i, 300, 30 * i);
        }
    }
    auto* button = new QPushButton("Button1", w.client);
    button->setGeometry(400, 80, 75, 25);
    (new QLineEdit(w.client))->setGeometry(384, 48, 121, 21);
    auto* group = new QGroupBox("Na tahu je", w.client);
    group->setGeometry(336, 128, 185, 105);
    group->setFocusPolicy(Qt::NoFocus);
    QRadioButton* radios[2];
    int top = 32;
    for (auto [caption, colour] : {std::pair{"kruzok", Qt::red}, std::pair{"krizik", Qt::blue}}) {
        auto* radio = new QRadioButton(caption, group);
        radio->setGeometry(24, top, 113, 17);
        radio->setFont(face("Liberation Sans", 13, true));
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText, colour);
        radio->setPalette(palette);
        radio->setChecked(top == 32);
        radios[top == 32 ? 0 : 1] = radio;
        top += 32;
    }
    picture->pressed = [picture, radios, circle = true](QPoint at) mutable {
        QPainter p(&picture->picture());
        p.setPen(QPen(circle ? Qt::red : Qt::blue, 2));
        if (circle) {
            p.drawEllipse(QRect(at - QPoint(7, 7), QSize(13, 13)));
        } else {
            p.drawLine(at + QPoint(-5, -5), at + QPoint(5, 5));
            p.drawLine(at + QPoint(5, -5), at + QPoint(-5, 5));
        }
        picture->update(QRect(at - QPoint(8, 8), QSize(17, 17)));
        circle = !circle;
        radios[circle ? 0 : 1]->setChecked(true);
    };
    button->setFocus();
}

// A click writes the mover's letter in its cell, a blue "X" or a red "O".
void ladrim(Window& w)
{
    w.setFont(face("Comic Neue", 11));
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    QMenu* menu = bar->addMenu("hra");
    menu->addAction("start");
    menu->addAction("koniec");
    w.setMenuBar(bar);
    w.setGeometry(192, 107, 536, 358);
    auto* picture = new Picture(w.client, QRect(48, 40, 300, 300));
    {
        QPainter p(&picture->picture());
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                p.drawRect(30 * i, 30 * j, 29, 29);
    }
    auto* label = new QLabel("Label1", w.client);
    label->setGeometry(384, 16, 42, 12);
    label->setFont(face("Linux Biolinum O", 11));
    QFont letters = face("MS Sans Serif", 13);
    letters.setStyleStrategy(QFont::NoAntialias);
    picture->pressed = [picture, letters, x = true](QPoint at) mutable {
        const QRect cell(at.x() / 30 * 30 + 12, at.y() / 30 * 30 + 11, 9, 16);
        QPainter p(&picture->picture());
        p.setFont(letters);
        p.fillRect(cell, Qt::white);
        p.setPen(x ? Qt::blue : Qt::red);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, x ? "X" : "O");
        picture->update(cell);
        x = !x;
    };
}

// A key moves the piece and draws the whole well again.
void brenvik(Window& w)
{
    w.setGeometry(6, 201, 172, 316);
    w.setFont(face("Liberation Sans", 11));
    w.well = new Well(w.client, QRect(8, 8, 151, 301));
    w.setFocusPolicy(Qt::StrongFocus);
}

// Brenvik's window laid out by its font's text height, as the game's form is: a taller face makes
// it larger. The fonts are set up though nothing shows text, so beside it a start shows what else
// the game costs, such as the toolkit's messages passing its handler.
void brenvikByFont(Window& w)
{
    brenvik(w);
    const int height = QFontMetrics(w.font()).height();
    if (height > 12)
        w.resize(w.width() * height / 12, w.height() * height / 12);
}

// Vornel's 10 x 10 cells as a plain table with the focus, each "empty": the arrows move its
// current cell, which assistive tools hear of as a table's focused cell.
void board(Window& w)
{
    w.setGeometry(192, 107, 536, 348);
    w.setFont(face("Liberation Sans", 11));
    auto* table = new QTableWidget(10, 10, w.client);
    table->setGeometry(16, 16, 302, 302);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultSectionSize(30);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            table->setItem(row, column, new QTableWidgetItem("empty"));
    table->setCurrentCell(0, 0);
    table->setFocus();
}

} // namespace

// bare vornel|ladrim|brenvik|brenvik-by-font|board [icon.png ...]: the game's window icon too, as
// it shows one.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QIcon icon;
    for (int i = 2; i < argc; ++i)
        icon.addFile(argv[i]);
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    Window window;
    window.setWindowTitle("Form1");
    const char* game = argc > 1 ? argv[1] : "vornel";
    if (std::strcmp(game, "ladrim") == 0)
        ladrim(window);
    else if (std::strcmp(game, "brenvik") == 0)
        brenvik(window);
    else if (std::strcmp(game, "brenvik-by-font") == 0)
        brenvikByFont(window);
    else if (std::strcmp(game, "board") == 0)
        board(window);
    else
        vornel(window);
    window.show();
    return QApplication::exec();
}
