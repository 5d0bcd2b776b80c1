#include "PanelTitle.h"

#include <QBoxLayout>
#include <QGridLayout>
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
  auto* cell = new QGridLayout();
  auto* label = new QLabel(title, owner);
  label->setObjectName(QStringLiteral("TitleLabel"));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumHeight(20);
  cell->addWidget(label, 0, 0);
  if (!helpTopic.isEmpty()) {
    auto* region = new HelpRegionControl(owner);
    region->helpIcon = true;
    region->setUri(helpTopic);
    // Room for the help icon the region draws after the title.
    region->setMinimumWidth(label->sizeHint().width() + 24);
    cell->addWidget(region, 0, 0);
  }
  row->addLayout(cell);
  row->addStretch(1);
  layout->addLayout(row);
  return label;
}

}  // namespace PanelTitle
