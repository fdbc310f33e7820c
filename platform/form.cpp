#include "platform/form.h"

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/form/builder.h"
#include "platform/form/reader.h"
#include "platform/menus.h"
#include "platform/qt_conversions.h"
#include "platform/timer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Nominal frame metrics that turn a described outer size into a client area.
constexpr int kBorder = 4;
constexpr int kTitleBar = 19;
constexpr int kMenuBar = 19;

int scaled(int value, double ratio)
{
    return int(std::lround(value * ratio));
}

} // namespace

TForm::TForm() : m_client(new QWidget(this))
{
    setCentralWidget(m_client);
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, toQColor(clBtnFace));
    m_client->setPalette(palette);
}

void TForm::load(const std::string& description)
{
    QFile file(QString::fromStdString(":/forms/" + description));
    if (!file.open(QIODevice::ReadOnly))
        throw FormError(description, 0, description, "no embedded form description");
    loadText(description, file.readAll().toStdString());
}

void TForm::loadText(const std::string& file, const std::string& text)
{
    const FormBlock root = readFormDescription(file, text);
    TPublished published;
    Publish(published);
    m_fontToken = {m_font.Name, false, root.name.line};
    FormBuilder builder(*this, m_client, published, file);
    builder.build(root);
    if (!m_menuName.text.empty()) {
        m_menu = dynamic_cast<TMainMenu*>(builder.find(m_menuName.text));
        if (!m_menu)
            throw FormError(file, m_menuName.line, m_menuName.text, "no main menu named");
    }

    std::vector<TControl*> controls;
    for (TComponent* c : builder.components())
        if (auto* control = dynamic_cast<TControl*>(c))
            controls.push_back(control);
    scaleToTextHeight(file, controls);
    placeWindow(controls);

    for (TComponent* c : builder.components())
        c->loaded();
    if (OnCreate)
        OnCreate(this);
    // A picture's cells are known once the form is created.
    for (TControl* c : controls)
        if (auto* image = dynamic_cast<TImage*>(c))
            image->takeKeysWherePressable();
    chainTabOrder(controls);
}

// The description was laid out for a text height of the form's font; where this system renders
// that font taller, every place and size follows, within the limits of described ones.
void TForm::scaleToTextHeight(const std::string& file, const std::vector<TControl*>& controls)
{
    const int height = characterHeight(m_font);
    const int reference = substituteTextHeight(m_font.Name, height).value_or(m_textHeight);
    const int measured = measuredTextHeight(m_font.Name, height);
    m_scale = reference > 0 ? double(measured) / reference : 1.0;
    if (m_scale < kMinScale || m_scale > kMaxScale)
        throw FormError(file, m_fontToken.line, m_fontToken.text,
                        "text height " + std::to_string(measured) + " against " +
                            std::to_string(reference) + " scales the form beyond " +
                            QString::number(kMinScale).toStdString() + ".." +
                            QString::number(kMaxScale).toStdString() + ": font");
    // A shorter text fits where the described one did; shrinking the form would cut off the
    // pictures, which the games draw at their described sizes.
    m_scale = std::max(m_scale, 1.0);
    if (m_scale == 1.0)
        return;
    const auto tooLarge = [&](const std::string& name) {
        return FormError(file, m_fontToken.line, m_fontToken.text,
                         "scales " + name + " beyond " + std::to_string(kSizes.max) + " px: font");
    };
    if (!kSizes.contains(scaled(m_width, m_scale)) || !kSizes.contains(scaled(m_height, m_scale)))
        throw tooLarge(Name);
    for (TControl* c : controls) {
        const QRect g = c->widget()->geometry();
        const QRect s(scaled(g.x(), m_scale), scaled(g.y(), m_scale), scaled(g.width(), m_scale),
                      scaled(g.height(), m_scale));
        if (!kPlaces.contains(s.x()) || !kPlaces.contains(s.y()) || !kSizes.contains(s.width()) ||
            !kSizes.contains(s.height()))
            throw tooLarge(c->Name);
        c->widget()->setGeometry(s);
    }
}

// The described outer size, less nominal frame metrics, is the client area, but never one that
// would cut a control.
void TForm::placeWindow(const std::vector<TControl*>& controls)
{
    int clientWidth = scaled(m_width - 2 * kBorder, m_scale);
    int clientHeight =
        scaled(m_height - 2 * kBorder - kTitleBar - (m_menu ? kMenuBar : 0), m_scale);
    for (TControl* c : controls)
        if (c->widget()->parentWidget() == m_client) {
            clientWidth = std::max(clientWidth, c->widget()->geometry().right() + 1);
            clientHeight = std::max(clientHeight, c->widget()->geometry().bottom() + 1);
        }
    if (m_menu)
        setMenuBar(m_menu);
    resize(clientWidth, clientHeight + (m_menu ? m_menu->sizeHint().height() : 0));
    move(m_left, m_top);
}

void TForm::chainTabOrder(const std::vector<TControl*>& controls)
{
    std::vector<TControl*> focusable;
    for (TControl* c : controls)
        if (c->widget()->focusPolicy() & Qt::TabFocus)
            focusable.push_back(c);
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](TControl* a, TControl* b) { return a->tabOrder() < b->tabOrder(); });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
    if (!focusable.empty())
        focusable.front()->widget()->setFocus();
    openWith(focusable.empty() ? nullptr : focusable.front()->widget());
}

// The window's description is what it says as it opens: the first focus says it, after its own
// name, since Orca 51 speaks no window's description, and Orca 43 and 48 speak the window's again
// each time it comes back after a box. It goes once the focus leaves.
void TForm::openWith(QWidget* first)
{
    if (m_opening.isEmpty())
        return;
    if (!first) {
        setAccessibleDescription(m_opening);
        return;
    }
    const QString own = first->accessibleDescription();
    first->setAccessibleDescription(own.isEmpty() ? m_opening : m_opening + " " + own);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(qApp, &QApplication::focusChanged, first,
                    [first, own, once](QWidget* old, QWidget*) {
                        if (old != first)
                            return;
                        first->setAccessibleDescription(own);
                        disconnect(*once);
                    });
}

void TForm::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Left")
        m_left = r.integer(kPlaces);
    else if (key == "Top")
        m_top = r.integer(kPlaces);
    else if (key == "Width")
        m_width = r.integer(kSizes);
    else if (key == "Height")
        m_height = r.integer(kSizes);
    else if (key == "Caption")
        setWindowTitle(QString::fromStdString(r.string()));
    // What assistive tools call the window, where its caption does not say which program it is.
    else if (key == "AccessibleName")
        setAccessibleName(QString::fromStdString(r.words()));
    else if (key == "AccessibleDescription")
        m_opening = QString::fromStdString(r.words());
    else if (key == "Color") {
        QPalette palette = m_client->palette();
        palette.setColor(QPalette::Window, toQColor(r.color()));
        m_client->setPalette(palette);
    } else if (key == "Font") {
        m_fontToken = r.key();
        m_font = r.font(TFont{});
        m_fontToken.text = m_font.Name;
        setFont(toQFont(m_font));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, toQColor(m_font.Color));
        setPalette(palette);
    } else if (key == "TextHeight")
        m_textHeight = r.integer(kTextHeights);
    else if (key == "Menu") {
        m_menuName = r.key();
        m_menuName.text = r.name();
    } else if (key == "OnCreate")
        OnCreate = r.notifyEvent();
    else if (key == "OnKeyDown")
        OnKeyDown = r.keyEvent();
    else
        TComponent::setProperty(r);
}

bool TForm::insertChild(TComponent* child)
{
    if (auto* control = dynamic_cast<TControl*>(child)) {
        control->widget()->setParent(m_client);
        return true;
    }
    if (auto* menu = dynamic_cast<TMainMenu*>(child)) {
        menu->setParent(this);
        return true;
    }
    if (auto* timer = dynamic_cast<TTimer*>(child)) {
        timer->setParent(this);
        return true;
    }
    return false;
}

// Qt 6.4 gives a press to the control under its position rounded to a logical pixel, so at a
// fractional position an image's last device pixels reach the window instead.
void TForm::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = exactWindowPosition(this, event);
    for (QWidget* child : m_client->findChildren<QWidget*>())
        if (auto* image = dynamic_cast<TImage*>(child); image && image->takePress(event, at))
            return;
    QMainWindow::mousePressEvent(event);
}

void TForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Every key but Tab, which moves the focus, reaches OnKeyDown; a held key repeats. F10 opens
// the menu bar, as on the classic platform.
void TForm::keyPressEvent(QKeyEvent* event)
{
    if (m_menu && event->key() == Qt::Key_F10 &&
        !(event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
        m_menu->toggleKeyboardMode();
        return;
    }
    if (!OnKeyDown || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    Word key = virtualKey(event->key());
    OnKeyDown(this, key, shiftStateOf(event));
}
