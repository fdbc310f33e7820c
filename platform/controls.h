#pragma once

#include "canvas.h"
#include "component.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <limits>
#include <memory>

class QInputEvent;

TShiftState shiftStateOf(const QInputEvent* event);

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

private:
    QWidget* m_widget;
    int m_tabOrder = std::numeric_limits<int>::max(); // unset: after the others, as created
};

// A picture that the program draws on; it shows the picture unscaled at its top-left corner.
class TImage : public QWidget, public TControl {
public:
    TImage();

    TMouseEvent OnMouseDown;

    // Made on first use, white and exactly the size of the control.
    TCanvas* Canvas();
    // With every drawing call in it.
    const QImage* Picture() const;

    void SetProperty(PropertyReader& r) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    std::unique_ptr<TCanvas> m_canvas;
    QRect m_touched; // since the last paint
};

class TButton : public QPushButton, public TControl {
public:
    TButton();

    TNotifyEvent OnClick;

    void SetProperty(PropertyReader& r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TEdit : public QLineEdit, public TControl {
public:
    TEdit();

    std::string Text() const;
    void SetText(const std::string& text);

    void SetProperty(PropertyReader& r) override;
};

// A captioned frame; radio buttons inside it may belong to it or to its parent.
class TRadioGroup : public QGroupBox, public TControl {
public:
    TRadioGroup();

    void SetProperty(PropertyReader& r) override;
    bool InsertChild(TComponent* child) override;
};

// Checking one clears every other radio button of the same parent.
class TRadioButton : public QRadioButton, public TControl {
public:
    TRadioButton();

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void SetProperty(PropertyReader& r) override;

protected:
    void nextCheckState() override;
};

class TLabel : public QLabel, public TControl {
public:
    TLabel();

    void SetProperty(PropertyReader& r) override;
};
