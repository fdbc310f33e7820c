#pragma once

#include "canvas.h"
#include "component.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QWidget>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class QInputEvent;
class QMouseEvent;
struct ImageCells;

TShiftState shiftStateOf(const QInputEvent* event);

// Where a press lies in its window, in logical pixels, exactly. A press from the window system
// keeps its exact point as the scene position; the widget's position is rounded to a whole
// logical pixel by Qt 6.4, and by later Qt where the press travels on to the parent, so it lies
// less than a pixel from the scene position. An event made for the widget itself (Qt Test's)
// carries the widget's own position as its scene position too, whole pixels away.
QPointF exactWindowPosition(const QWidget* receiver, const QMouseEvent* event);

// What every visible control shares: its place and size in its parent, its font, its tab order.
class TControl : public TComponent {
public:
    QWidget* widget() const { return m_widget; }
    int tabOrder() const { return m_tabOrder; }
    // After any scaling of the form.
    int Width() const { return m_widget->width(); }
    int Height() const { return m_widget->height(); }

    void SetProperty(PropertyReader& r) override;

protected:
    explicit TControl(QWidget* widget);
    void setFont(const TFont& font);
    // The palette roles that take the font's colour: those of the control's own text.
    virtual std::vector<QPalette::ColorRole> textRoles() const;

private:
    QWidget* m_widget;
    int m_tabOrder = std::numeric_limits<int>::max(); // unset: after the others, as created
};

// A picture that the program draws on; it shows the picture unscaled at its top-left corner, each
// of its pixels on the same whole number of device pixels.
class TImage : public QWidget, public TControl {
public:
    explicit TImage(QWidget* parent = nullptr);

    TMouseEvent OnMouseDown;

    // Made on first use, white and exactly the size of the control.
    TCanvas* Canvas();
    // With every drawing call in it.
    const QImage* Picture() const;

    void SetProperty(PropertyReader& r) override;

    // Takes a press at an exact point of the window when the point lies on the control.
    bool takePress(const QMouseEvent* event, QPointF windowPosition);

    // For assistive tools: the picture is a grid of rows x columns cells of cellWidth x
    // cellHeight picture pixels from its top-left corner, and describe(row, column), both from 1,
    // says in the program's words what stands in a cell. Where OnMouseDown is set, a cell can be
    // pressed: a left press at its centre.
    void SetCells(int rows, int columns, int cellWidth, int cellHeight,
                  std::function<std::string(int row, int column)> describe);
    const ImageCells* cells() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The picture pixel under a point of the window, in the window's logical coordinates.
    QPoint pictureAt(QPointF windowPosition) const;
    // The part of the control, in its logical pixels, that shows a rectangle of the picture.
    QRect onScreen(const QRect& picture) const;

    QImage m_picture;
    std::unique_ptr<TCanvas> m_canvas;
    QRect m_touched; // since the last paint
    bool m_fontPrepared = false;

    // Accessibility, in controls/image_accessible.cpp.
    friend class ImageAccessible;
    friend void announceCellChanges(TImage* image);
    std::shared_ptr<ImageCells> m_cells;
};

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

    void SetProperty(PropertyReader& r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TEdit : public QLineEdit, public TControl {
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);

    void SetProperty(PropertyReader& r) override;
};

// A captioned frame; radio buttons inside it may belong to it or to its parent.
class TRadioGroup : public QGroupBox, public TControl {
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void SetProperty(PropertyReader& r) override;
    bool InsertChild(TComponent* child) override;
};

// Checking one clears every other radio button of the same parent.
class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void SetProperty(PropertyReader& r) override;

protected:
    void nextCheckState() override;
    void checkStateSet() override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    std::vector<QPalette::ColorRole> textRoles() const override;

private:
    // How the button looked over its backdrop in one state, in device pixels.
    struct Look {
        QStyle::State state;
        QString text;
        qint64 palette;
        QFont font;
        QImage pixels;
    };
    const Look* lookFor(const QStyleOptionButton& option) const;
    void keepLook(const QStyleOptionButton& option, QImage pixels);
    void prepareLooks();

    // What the window showed under the button at its last full paint, in device pixels.
    QImage m_backdrop;
    QRect m_backdropAt;
    QTransform m_backdropTransform; // from the button's coordinates to the backdrop's pixels
    std::vector<Look> m_looks; // over that backdrop
};

class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(QWidget* parent = nullptr);

    void SetProperty(PropertyReader& r) override;
};
