#include "PanelTitle.h"

#include <QBoxLayout>
#include <QLabel>

#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"
#include "help/HelpRegionControl.h"

namespace PanelTitle {

QLabel* Add(QBoxLayout* layout, QWidget* owner, const QString& title, const QString& helpTopic,
            const QString& pictureName) {
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  if (!pictureName.isEmpty()) {
    auto* picture = new BackdropCanvas(owner);
    picture->setBackdrop(ResourcePictures::Picture(pictureName));
    picture->setMinimumSize(16, 16);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(picture);
  }
  auto* label = new QLabel(owner);
  // Titles name records, zones and plugins from the show: shown as they are.
  label->setTextFormat(Qt::PlainText);
  label->setText(title);
  label->setObjectName(QStringLiteral("TitleLabel"));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumHeight(20);
  row->addWidget(label);
  if (!helpTopic.isEmpty()) {
    // The icon follows the title's text as its font or its text changes.
    auto* region = new HelpRegionControl(owner);
    region->helpIcon = true;
    region->setUri(helpTopic);
    region->Cover(label);
  }
  row->addStretch(1);
  layout->addLayout(row);
  return label;
}

}  // namespace PanelTitle
