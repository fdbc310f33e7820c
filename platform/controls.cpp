#include "controls.h"

#include "controls/image_accessible.h"
#include "controls/radio_accessible.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QPaintEngine>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

TControl::TControl(QWidget* widget) : m_widget(widget) {}

void TControl::setFont(const TFont& font)
{
    m_widget->setFont(toQFont(font));
    QPalette palette = m_widget->palette();
    for (QPalette::ColorRole role : textRoles())
        palette.setColor(role, toQColor(font.Color));
    m_widget->setPalette(palette);
}

std::vector<QPalette::ColorRole> TControl::textRoles() const
{
    return {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
}

void TControl::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    QRect g = m_widget->geometry();
    if (key == "Left")
        g.moveLeft(r.integer(kPlaces));
    else if (key == "Top")
        g.moveTop(r.integer(kPlaces));
    else if (key == "Width")
        g.setWidth(r.integer(kSizes));
    else if (key == "Height")
        g.setHeight(r.integer(kSizes));
    else if (key == "TabOrder")
        m_tabOrder = r.integer(kTabOrders);
    else if (key == "Font")
        setFont(r.font(TFont{}));
    else if (key == "AccessibleName")
        m_widget->setAccessibleName(QString::fromStdString(r.string()));
    else if (key == "AccessibleDescription")
        m_widget->setAccessibleDescription(QString::fromStdString(r.string()));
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

TImage::TImage(QWidget* parent) : QWidget(parent), TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
    installImageAccessibility();
}

TCanvas* TImage::Canvas()
{
    if (!m_canvas) {
        m_picture = QImage(size(), QImage::Format_RGB32);
        m_picture.fill(Qt::white);
        m_canvas = std::make_unique<TCanvas>(m_picture, [this](const QRect& touched) {
            // One rectangle round all that changed: a region of many small ones would reach the
            // screen piece by piece. A call inside what is already due asks for nothing new.
            const QRect grown = m_touched | touched;
            if (grown == m_touched)
                return;
            m_touched = grown;
            update(onScreen(m_touched));
        });
        update(); // the whole picture is new, white where nothing is drawn yet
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

namespace {

// Each picture pixel covers the same whole number of device pixels: the largest that the control
// holds at its device pixel ratio (the ratio itself wherever the screen's scale is whole).
int zoomFor(qreal ratio)
{
    return std::max(1, int(std::floor(ratio + 1e-6)));
}

// The picture starts on the first whole device pixel of the control, given the control's
// top-left corner in device pixels.
QPointF pictureOrigin(QPointF controlCorner)
{
    return {std::ceil(controlCorner.x() - 1e-6), std::ceil(controlCorner.y() - 1e-6)};
}

} // namespace

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_canvas)
        return;
    m_canvas->EndPaint();
    m_touched = QRect();
    announceCellChanges(this);
    // Ready the font of a canvas that will write once the first frame is out, while nothing
    // waits. A timer, since an event posted while painting waits for the next input.
    if (!m_fontPrepared && m_canvas->FontChosen()) {
        m_fontPrepared = true;
        QTimer::singleShot(1, this, [this] { m_canvas->PrepareFont(); });
    }
    QPainter p(this);
    const QTransform toDevice = p.deviceTransform();
    const int zoom = zoomFor(devicePixelRatioF());
    const QPointF origin = pictureOrigin(toDevice.map(QPointF(0, 0)));
    // Drawn in device pixels: picture pixel (x, y) covers zoom x zoom of them, never a blend.
    p.setWorldTransform(QTransform(zoom, 0, 0, zoom, origin.x(), origin.y()) * toDevice.inverted());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPointF(0, 0), m_picture);
}

QRect TImage::onScreen(const QRect& picture) const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = zoomFor(ratio);
    const QPointF corner = mapTo(window(), QPointF(0, 0)) * ratio;
    const QPointF origin = pictureOrigin(corner) - corner;
    return QRectF((origin + QPointF(picture.topLeft()) * zoom) / ratio,
                  QSizeF(picture.size()) * zoom / ratio)
        .toAlignedRect();
}

QPoint TImage::pictureAt(QPointF windowPosition) const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = zoomFor(ratio);
    const QPointF origin = pictureOrigin(mapTo(window(), QPointF(0, 0)) * ratio);
    const QPointF device = windowPosition * ratio - origin;
    return {int(std::floor(device.x() / zoom + 1e-6)), int(std::floor(device.y() / zoom + 1e-6))};
}

QPointF exactWindowPosition(const QWidget* receiver, const QMouseEvent* event)
{
    const QPointF mapped = receiver->mapTo(receiver->window(), event->position());
    const QPointF scene = event->scenePosition();
    const QPointF apart = mapped - scene;
    return std::abs(apart.x()) < 1 && std::abs(apart.y()) < 1 ? scene : mapped;
}

bool TImage::takePress(const QMouseEvent* event, QPointF windowPosition)
{
    const qreal ratio = devicePixelRatioF();
    const QPointF device = windowPosition * ratio;
    const QPointF corner = mapTo(window(), QPointF(0, 0)) * ratio;
    const QPointF end = corner + QPointF(width(), height()) * ratio;
    if (device.x() < corner.x() || device.y() < corner.y() || device.x() >= end.x()
        || device.y() >= end.y())
        return false;
    if (!OnMouseDown)
        return true;
    TShiftState shift = shiftStateOf(event);
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event->buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event->buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    const QPoint at = pictureAt(windowPosition);
    OnMouseDown(this, buttonOf(event->button()), shift, at.x(), at.y());
    return true;
}

// A press that Qt's rounding brought here from beside the control is its parent's.
void TImage::mousePressEvent(QMouseEvent* event)
{
    if (!takePress(event, exactWindowPosition(this, event)))
        event->ignore();
}

// Qt reports the second press of a double click only as a double click.
void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

TButton::TButton(QWidget* parent) : QPushButton(parent), TControl(this)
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

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TControl(this) {}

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

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
    installRadioGroupAccessibility();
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

namespace {

// Qt describes a button that is not auto-exclusive as a check box; these are radio buttons.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? button()->text() : QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button()->click();
    }

    AccessibleRelations relations(QAccessible::Relation match) const override
    {
        return QAccessibleWidget::relations(match) + radioButtonRelations(button(), match);
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* accessibleRadioButton(const QString&, QObject* object)
{
    auto* button = dynamic_cast<TRadioButton*>(object);
    return button ? new RadioButtonAccessible(button) : nullptr;
}

} // namespace

// Qt's own exclusivity reaches into nested frames; here it stops at the parent's own children.
TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent), TControl(this)
{
    static const bool accessible = (QAccessible::installFactory(accessibleRadioButton), true);
    (void)accessible;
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

// A change of state repaints the button alone, over what stood under it, instead of the
// frame and the form under it too; a state it has shown before comes back as it looked then.
// Painting the frame, the circle and the caption costs far more than copying them.
void TRadioButton::checkStateSet()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !m_backdrop.isNull());
}

const TRadioButton::Look* TRadioButton::lookFor(const QStyleOptionButton& option) const
{
    for (const Look& look : m_looks)
        if (look.state == option.state && look.text == option.text
            && look.palette == option.palette.cacheKey() && look.font == font())
            return &look;
    return nullptr;
}

void TRadioButton::paintEvent(QPaintEvent* event)
{
    const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QStyleOptionButton option;
    initStyleOption(&option);
    QBackingStore* store = backingStore();
    auto* screen = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    QRect at;
    {
        QPainter p(this);
        const QTransform toDevice = p.deviceTransform();
        at = toDevice.mapRect(QRectF(rect())).toAlignedRect();
        if (!screen || p.paintEngine()->paintDevice() != screen) {
            screen = nullptr; // drawn somewhere else: a grab, say
            m_backdrop = QImage();
            m_looks.clear();
        } else if (opaque && at == m_backdropAt) {
            p.setWorldTransform(toDevice.inverted());
            if (const Look* look = lookFor(option)) {
                p.drawImage(at.topLeft(), look->pixels);
                return;
            }
            p.drawImage(at.topLeft(), m_backdrop);
        } else if (event->region().contains(rect())) {
            // Everything under the button has just been painted, and nothing of it yet.
            m_backdrop = screen->copy(at);
            m_backdrop.setDevicePixelRatio(1);
            m_backdropAt = at;
            m_backdropTransform = toDevice * QTransform::fromTranslate(-at.x(), -at.y());
            m_looks.clear();
            // Both states, ready before the first change asks for them.
            QTimer::singleShot(1, this, [this] { prepareLooks(); });
        } else {
            screen = nullptr; // only part of it: no whole look to keep
        }
    }
    QRadioButton::paintEvent(event);
    if (screen && !m_backdrop.isNull() && !lookFor(option)) {
        QImage pixels = screen->copy(at);
        pixels.setDevicePixelRatio(1);
        keepLook(option, std::move(pixels));
    }
}

void TRadioButton::keepLook(const QStyleOptionButton& option, QImage pixels)
{
    if (m_looks.size() == 4)
        m_looks.erase(m_looks.begin());
    m_looks.push_back({option.state, option.text, option.palette.cacheKey(), font(), std::move(pixels)});
}

// Paints the button as it looks checked and as it looks not, over its backdrop and where it
// stands in device pixels, as its own paint would.
void TRadioButton::prepareLooks()
{
    if (m_backdrop.isNull())
        return;
    for (QStyle::State checked : {QStyle::State_On, QStyle::State_Off}) {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state = (option.state & ~(QStyle::State_On | QStyle::State_Off)) | checked;
        if (lookFor(option))
            continue;
        QImage pixels = m_backdrop.copy();
        QPainter p(&pixels);
        p.setTransform(m_backdropTransform);
        p.setFont(font());
        style()->drawControl(QStyle::CE_RadioButton, &option, &p, this);
        p.end();
        keepLook(option, std::move(pixels));
    }
}

// The window's activation is in the state a look is kept under, though it seldom shows.
bool TRadioButton::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(1, this, [this] { prepareLooks(); });
    return QRadioButton::event(event);
}

// The caption takes the font's colour; the circle and its dot keep the ordinary ones.
std::vector<QPalette::ColorRole> TRadioButton::textRoles() const
{
    return {QPalette::WindowText};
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

TLabel::TLabel(QWidget* parent) : QLabel(parent), TControl(this)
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
