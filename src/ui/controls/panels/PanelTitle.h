#pragma once
// The title row of a panel: a bold title with its help region over it, and the panel's picture
// before it where it has one.
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace PanelTitle {
// Adds the row to `layout`: the title, the help region on `helpTopic` (none when empty) and the
// shipped picture `pictureName` (none when empty). Answers the title.
QLabel* Add(QBoxLayout* layout, QWidget* owner, const QString& title, const QString& helpTopic,
            const QString& pictureName = {});
}  // namespace PanelTitle
