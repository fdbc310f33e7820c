#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

TControl::TControl(QWidget* widget) : m_widget(widget) {}

void TControl::setFont(const TFont& font)
{
    m_widget->setFont(toQFont(font));
    QPalette palette = m_widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, toQColor(font.Color));
    m_widget->setPalette(palette);
}

void TControl::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    QRect g = m_widget->geometry();
    if (key == "Left")
        g.moveLeft(r.integer());
    else if (key == "Top")
        g.moveTop(r.integer());
    else if (key == "Width")
        g.setWidth(r.integer());
    else if (key == "Height")
        g.setHeight(r.integer());
    else if (key == "TabOrder")
        m_tabOrder = r.integer();
    else if (key == "Font")
        setFont(r.font(TFont{}));
    else
        TComponent::SetProperty(r);
    if (g != m_widget->geometry())
        m_widget->setGeometry(g);
}

TShiftState shiftStateOf(const QInputEvent* event)
{
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

namespace {

TMouseButton buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

} // namespace

TImage::TImage() : TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
}

TCanvas* TImage::Canvas()
{
    if (!m_canvas) {
        m_picture = QImage(size(), QImage::Format_RGB32);
        m_picture.fill(Qt::white);
        m_canvas = std::make_unique<TCanvas>(m_picture, [this](const QRect& touched) {
            // One rectangle round all that changed: a region of many small ones would reach the
            // screen piece by piece.
            m_touched |= touched;
            update(m_touched);
        });
    }
    return m_canvas.get();
}

const QImage* TImage::Picture() const
{
    if (!m_canvas)
        return nullptr;
    m_canvas->EndPaint();
    return &m_picture;
}

void TImage::SetProperty(PropertyReader& r)
{
    if (r.key().text == "OnMouseDown")
        OnMouseDown = r.mouseEvent();
    else
        TControl::SetProperty(r);
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_canvas)
        return;
    m_canvas->EndPaint();
    m_touched = QRect();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPoint(0, 0), m_picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    if (!OnMouseDown)
        return;
    TShiftState shift = shiftStateOf(event);
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event->buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event->buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    const QPointF at = event->position();
    OnMouseDown(this, buttonOf(event->button()), shift, int(std::floor(at.x())),
                int(std::floor(at.y())));
}

// Qt reports the second press of a double click only as a double click.
void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

TButton::TButton() : TControl(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "OnClick")
        OnClick = r.notifyEvent();
    else
        TControl::SetProperty(r);
}

// Outside a dialog a Qt push button ignores Enter; a focused button here takes it as a press.
void TButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        click();
    else
        QPushButton::keyPressEvent(event);
}

TEdit::TEdit() : TControl(this) {}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
}

void TEdit::SetProperty(PropertyReader& r)
{
    if (r.key().text == "Text")
        SetText(r.string());
    else
        TControl::SetProperty(r);
}

TRadioGroup::TRadioGroup() : TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
}

void TRadioGroup::SetProperty(PropertyReader& r)
{
    if (r.key().text == "Caption")
        setTitle(QString::fromStdString(r.string()));
    else
        TControl::SetProperty(r);
}

bool TRadioGroup::InsertChild(TComponent* child)
{
    auto* control = dynamic_cast<TControl*>(child);
    if (!control)
        return false;
    control->widget()->setParent(this);
    return true;
}

// Qt's own exclusivity reaches into nested frames; here it stops at the parent's own children.
TRadioButton::TRadioButton() : TControl(this)
{
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || !parentWidget())
            return;
        for (QObject* sibling : parentWidget()->children())
            if (auto* other = qobject_cast<QRadioButton*>(sibling); other && other != this)
                other->setChecked(false);
    });
}

void TRadioButton::SetChecked(bool checked)
{
    setChecked(checked);
}

// A click selects; it never clears.
void TRadioButton::nextCheckState()
{
    setChecked(true);
}

void TRadioButton::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "Checked")
        SetChecked(r.boolean());
    else
        TControl::SetProperty(r);
}

TLabel::TLabel() : TControl(this)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void TLabel::SetProperty(PropertyReader& r)
{
    if (r.key().text == "Caption")
        setText(QString::fromStdString(r.string()));
    else
        TControl::SetProperty(r);
}
