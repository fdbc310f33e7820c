// The floor the games are measured against: plain Qt with the window and controls of one game
// (bare vornel|ladrim|brenvik), whose press and key ask the picture to repaint and draw nothing.

#include <QApplication>
#include <QGroupBox>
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
#include <cstring>

namespace {

QFont face(const char* family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A press repaints a mark's box round the press point, as a mark would; a key the whole picture.
class Picture : public QWidget {
public:
    Picture(QWidget* parent, QRect geometry)
        : QWidget(parent), m_picture(geometry.size(), QImage::Format_RGB32)
    {
        setGeometry(geometry);
        m_picture.fill(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(QPoint(0, 0), m_picture); }
    void mousePressEvent(QMouseEvent* event) override
    {
        update(QRect(event->position().toPoint() - QPoint(7, 7), QSize(14, 14)));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    QImage m_picture;
};

class Window : public QMainWindow {
public:
    QWidget* client = new QWidget(this);
    Picture* picture = nullptr;

    Window() { setCentralWidget(client); }

protected:
    void keyPressEvent(QKeyEvent*) override { picture->update(); }
};

void vornel(Window& w)
{
    w.setGeometry(192, 107, 536, 348);
    w.setFont(face("Liberation Sans", 11));
    w.picture = new Picture(w.client, QRect(16, 16, 300, 300));
    auto* button = new QPushButton("Button1", w.client);
    button->setGeometry(400, 80, 75, 25);
    (new QLineEdit(w.client))->setGeometry(384, 48, 121, 21);
    auto* group = new QGroupBox("Na tahu je", w.client);
    group->setGeometry(336, 128, 185, 105);
    group->setFocusPolicy(Qt::NoFocus);
    int top = 32;
    for (auto [caption, colour] : {std::pair{"kruzok", Qt::red}, std::pair{"krizik", Qt::blue}}) {
        auto* radio = new QRadioButton(caption, group);
        radio->setGeometry(24, top, 113, 17);
        radio->setFont(face("Liberation Sans", 13, true));
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText, colour);
        radio->setPalette(palette);
        radio->setChecked(top == 32);
        top += 32;
    }
    button->setFocus();
}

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
    w.picture = new Picture(w.client, QRect(48, 40, 300, 300));
    auto* label = new QLabel("Label1", w.client);
    label->setGeometry(384, 16, 42, 12);
    label->setFont(face("Linux Biolinum O", 11));
}

void brenvik(Window& w)
{
    w.setGeometry(6, 201, 172, 316);
    w.setFont(face("Liberation Sans", 11));
    w.picture = new Picture(w.client, QRect(8, 8, 151, 301));
    w.setFocusPolicy(Qt::StrongFocus);
}

} // namespace

// bare vornel|ladrim|brenvik [icon.png ...]: the game's window icon too, as it shows one.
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
    else
        vornel(window);
    window.show();
    return QApplication::exec();
}
