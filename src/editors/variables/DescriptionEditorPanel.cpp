#include "DescriptionEditorPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "panels/PanelTitle.h"
#include "DebugExtensions.h"
#include "ShowConfig.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"

namespace {
const QString kDescriptionKey = QStringLiteral("description");
}

DescriptionEditorPanel::DescriptionEditorPanel(QWidget* parent) : VSConfigEditorPanel(parent) {
  path = QStringLiteral("/show.cfg");
  resize(561, 403);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(12);

  PanelTitle::Add(layout, this, QStringLiteral("Notes"), QStringLiteral("notes"), QStringLiteral("Nav_Setting_Document"));

  mDescriptionField = new SuperTextArea(this);
  mDescriptionField->setObjectName(QStringLiteral("DescriptionField"));
  mDescriptionField->setAllowAutomaticTextSubstitution(false);
  mDescriptionField->setTabChangesFocus(true);
  mDescriptionField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mDescriptionField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mDescriptionField->setMinimumSize(200, 80);
  mDescriptionField->setReadOnly(true);
  mDescriptionField->setPlaceholderText(QStringLiteral("Loading the show's notes…"));
  // The tree follows the text as it is typed, so that a store answered meanwhile finds the page
  // still changed and a load behind it leaves the text alone.
  connect(mDescriptionField, &SuperTextArea::TextChanged, this, [this] {
    if (!config) return;
    CopyFromFields(QVariant());
    CheckTouched();
  });
  layout->addWidget(mDescriptionField, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setMinimumWidth(80);
  mRevertButton->setEnabled(false);
  connect(mRevertButton, &QAbstractButton::clicked, this, [this] {
    if (config) RevertConfig();
  });
  buttons->addWidget(mRevertButton);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setMinimumWidth(80);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QAbstractButton::clicked, this, [this] { ApplyChanges(); });
  buttons->addWidget(mApplyButton);
  layout->addLayout(buttons);
}

void DescriptionEditorPanel::CopyToFields(const QVariant&, bool) {
  if (!config) return;
  mDescriptionField->setMText(config->GetStringValue(kDescriptionKey, QString()));
  mDescriptionField->setPlaceholderText(QString());
  mDescriptionField->setReadOnly(false);
}

void DescriptionEditorPanel::CopyFromFields(const QVariant&) {
  if (!config) {
    DebugExtensions::Assert(QStringLiteral("Can't CopyFromFields with a nil config"));
    return;
  }
  config->SetStringValue(kDescriptionKey, mDescriptionField->toPlainText(), false);
}

void DescriptionEditorPanel::PanelWillBecomeInactive() {
  if (touched()) ApplyChanges();
}

void DescriptionEditorPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mRevertButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
}

QString DescriptionEditorPanel::StoreFailureMessage() const {
  return QStringLiteral("The notes could not be stored in \"%1\".").arg(path);
}
