#pragma once

#include "platform/form/component.h"

#include <QMainWindow>
#include <QString>
#include <string>
#include <vector>

class TControl;
class TMainMenu;

// A main window built from a form description. A form class publishes its fields and handlers
// in Publish; the description names them.
class TForm : public QMainWindow, public TComponent {
public:
    TForm();

    TNotifyEvent OnCreate;
    TKeyEvent OnKeyDown;

    // Builds the form from the embedded description "<program>/<file>" and runs OnCreate.
    // Throws FormError on any fault in the description.
    void load(const std::string& description);
    void loadText(const std::string& file, const std::string& text);

    QWidget* client() const { return m_client; }
    // The ratio by which loading scaled the described places and sizes.
    double scale() const { return m_scale; }

    void setProperty(PropertyReader& r) override;
    bool insertChild(TComponent* child) override;

protected:
    virtual void Publish(TPublished& p) = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void scaleToTextHeight(const std::string& file, const std::vector<TControl*>& controls);
    void placeWindow(const std::vector<TControl*>& controls);
    void chainTabOrder(const std::vector<TControl*>& controls);
    void openWith(QWidget* first);

    QWidget* m_client;
    TFont m_font;
    Token m_fontToken; // where the description names the form's font, for faults of scaling
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_textHeight = 0;
    Token m_menuName;
    TMainMenu* m_menu = nullptr;
    double m_scale = 1.0;
    QString m_opening; // the described AccessibleDescription
};
