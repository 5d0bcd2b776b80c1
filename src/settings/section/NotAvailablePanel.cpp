#include "NotAvailablePanel.h"

#include <QLabel>
#include <QVBoxLayout>

NotAvailablePanel::NotAvailablePanel(const QString& title, QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  auto* label = new QLabel(title, this);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  layout->addWidget(label);
  auto* text = new QLabel(QStringLiteral("This page is not available yet in this version of the program."), this);
  text->setWordWrap(true);
  text->setObjectName(QStringLiteral("NotAvailableLabel"));
  layout->addWidget(text);
  layout->addStretch(1);
}
