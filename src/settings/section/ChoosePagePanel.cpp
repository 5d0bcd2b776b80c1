#include "ChoosePagePanel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ColorExtensions.h"

ChoosePagePanel::ChoosePagePanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  mHint = new QLabel(QStringLiteral("Choose a page in the list at the left."), this);
  mHint->setObjectName(QStringLiteral("ChoosePageLabel"));
  mHint->setAlignment(Qt::AlignCenter);
  mHint->setWordWrap(true);
  layout->addWidget(mHint, 1);
  UpdateColour();
}

void ChoosePagePanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) UpdateColour();
}

void ChoosePagePanel::UpdateColour() {
  // Muted as an empty list's text, yet readable on the page's own background.
  QPalette colours = mHint->palette();
  const QPalette own = palette();
  colours.setColor(QPalette::WindowText, ColorExtensions::Legible(own.color(QPalette::PlaceholderText),
                                                                  own.color(QPalette::Window)));
  mHint->setPalette(colours);
}
