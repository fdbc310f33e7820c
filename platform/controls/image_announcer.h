#pragma once

#include "platform/controls/image.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class ImageAccessible;

// Owns what a tool was told of one picture, and tells what changed once the running handler is
// done: the handler may draw more, open a box or end the program. A child of its picture, made
// when a tool first asks for the picture's table; every event goes out through
// tellAssistiveTools.
class ImageAnnouncer : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit ImageAnnouncer(TImage* image);
    ~ImageAnnouncer() override;

    static const std::vector<ImageAnnouncer*>& announcers();

    // What the cells say when a tool starts to listen, or first asks for the table, is what it
    // knows; later changes are told.
    void toolStartedListening();
    void accessibilityActiveChanged(bool active) override;

    // A box that a press opens says first what the press did, since a reader drops a focus that
    // the box's follows at once. Watched for the whole program.
    static void watchTheBoxesThatPressesOpen();
    // What the press still untold did, in a reader's words, and that it is told.
    QString takePressWords();

private:
    struct Press {
        int row;
        int column;
        TImage::PressedBy by;
        QString words; // what the program's handler says the press did
    };

    QString pressWords(const Press& press) const;

    void schedule();
    void noteChange();
    void notePress(int row, int column, TImage::PressedBy by);
    bool learnTheCells();

    void tellNews();
    void tellCellChanges();
    void tellCursor();
    void focusAnew(ImageAccessible* table, int row, int column, const std::string& note);
    void tellBump();
    void tellKeyedPress(const Press& press);
    void tellPointerPress(const Press& press);
    void sayAloud(const QString& words, bool assertive);
    void tellNewDescription();

    TImage* m_image; // the parent
    bool m_scheduled = false;
    bool m_bumped = false;              // a key bumped the cursor against an edge
    std::vector<Press> m_presses;       // not yet told, oldest first
    const ImageCells* m_grid = nullptr; // the grid that m_said is of
    std::vector<std::string> m_said;    // what each cell said when last told, row by row
    int m_focusedRow = -1;              // the cell last told as focused, from 0; -1 while none is
    int m_focusedColumn = -1;
    int m_notedRow = -1; // the cell whose press was told last, until the cursor leaves it
    int m_notedColumn = -1;
    QString m_description; // as last told
};
