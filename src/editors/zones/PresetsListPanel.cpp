#include "PresetsListPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditorWindow.h"
#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"

PresetsListPanel::PresetsListPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(620, 459);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* icon = new BackdropCanvas(this);
  icon->setBackdrop(ResourcePictures::Picture(QStringLiteral("Nav_Resource_Preset")));
  icon->setMinimumSize(16, 16);
  icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  titleRow->addWidget(icon);
  auto* title = new QLabel(QStringLiteral("Presets"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setMinimumHeight(20);
  titleRow->addWidget(title, 1);
  layout->addLayout(titleRow);
  layout->addSpacing(77);

  auto* note = new QLabel(QStringLiteral("You must first create a Zone before adding Presets."), this);
  note->setFont(bold);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  layout->addWidget(note);

  mZonesLink = new QPushButton(QStringLiteral("Zones"), this);
  mZonesLink->setIcon(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Nav_Resource_Zones")))));
  mZonesLink->setMinimumSize(100, 28);
  connect(mZonesLink, &QPushButton::clicked, this, [this] {
    if (EditorWindow* window = editorWindow()) window->NavigateTo(QStringLiteral("Resources/Zones"));
  });
  auto* linkRow = new QHBoxLayout();
  linkRow->addStretch(1);
  linkRow->addWidget(mZonesLink);
  linkRow->addStretch(1);
  layout->addLayout(linkRow);
  layout->addStretch(1);
}
