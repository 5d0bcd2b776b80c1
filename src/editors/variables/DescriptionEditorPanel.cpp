#include "DescriptionEditorPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "base/BackdropCanvas.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "help/HelpRegionControl.h"

namespace {
const QString kDescriptionKey = QStringLiteral("description");
}

DescriptionEditorPanel::DescriptionEditorPanel(QWidget* parent) : VSConfigEditorPanel(parent) {
  path = QStringLiteral("/show.cfg");
  resize(561, 403);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(12);

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* icon = new BackdropCanvas(this);
  icon->setBackdrop(ResourcePictures::Picture(QStringLiteral("Nav_Setting_Document")));
  icon->setMinimumSize(16, 16);
  icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  titleRow->addWidget(icon);
  auto* titleCell = new QGridLayout();
  auto* title = new QLabel(QStringLiteral("Notes"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setMinimumHeight(20);
  auto* help = new HelpRegionControl(this);
  help->helpIcon = true;
  help->setUri(QStringLiteral("notes"));
  help->setMinimumWidth(title->sizeHint().width() + 24);
  titleCell->addWidget(title, 0, 0);
  titleCell->addWidget(help, 0, 0);
  titleRow->addLayout(titleCell);
  titleRow->addStretch(1);
  layout->addLayout(titleRow);

  mDescriptionField = new SuperTextArea(this);
  mDescriptionField->setObjectName(QStringLiteral("DescriptionField"));
  mDescriptionField->setAllowAutomaticTextSubstitution(false);
  mDescriptionField->setTabChangesFocus(true);
  mDescriptionField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mDescriptionField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mDescriptionField->setMinimumSize(200, 80);
  mDescriptionField->setReadOnly(true);
  mDescriptionField->setPlaceholderText(QStringLiteral("Loading the show's notes…"));
  connect(mDescriptionField, &SuperTextArea::TextChanged, this, [this] {
    if (config) setTouched(true);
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

void DescriptionEditorPanel::StoreRefused(qint64 result) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("The notes could not be stored in \"%1\".").arg(path);
  dialog.explanation =
      QStringLiteral("The controller answered with error %1. The notes are kept; apply them again.").arg(result);
  DialogPresenter::Ask(dialog);
}
