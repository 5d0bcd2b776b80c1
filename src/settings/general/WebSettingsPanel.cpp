#include "panels/PanelTitle.h"
#include "WebSettingsPanel.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DebugExtensions.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "base/SuperTextField.h"

namespace {
const QString kCORSKey = QStringLiteral("web,corsOrigin");
// The longest origin the field takes.
constexpr int kOriginLength = 127;
}  // namespace

WebSettingsPanel::WebSettingsPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(403, 323);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  PanelTitle::Add(layout, this, QStringLiteral("Cross-Origin Resource Sharing (CORS):"),
                         QStringLiteral("general-cors"));
  auto* grid = new QGridLayout();
  grid->setContentsMargins(24, 4, 0, 0);
  mDisabled = new QRadioButton(QStringLiteral("Do Not Allow (Default)"), this);
  mDisabled->setObjectName(QStringLiteral("CORSDisabledRadio"));
  mAll = new QRadioButton(QStringLiteral("Allow All"), this);
  mAll->setObjectName(QStringLiteral("CORSAllRadio"));
  mOrigin = new QRadioButton(QStringLiteral("Allow Origin:"), this);
  mOrigin->setObjectName(QStringLiteral("CORSOriginRadio"));
  mField = new SuperTextField(this);
  mField->setObjectName(QStringLiteral("CORSOriginField"));
  mField->setMaxLength(kOriginLength);
  mField->setAccessibleName(QStringLiteral("Allowed origin"));
  mField->setMinimumWidth(120);
  mField->installEventFilter(this);
  grid->addWidget(mDisabled, 0, 0, 1, 2);
  grid->addWidget(mAll, 1, 0, 1, 2);
  grid->addWidget(mOrigin, 2, 0);
  grid->addWidget(mField, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  layout->addStretch(1);
  auto* group = new QButtonGroup(this);
  for (QRadioButton* radio : {mDisabled, mAll, mOrigin}) {
    group->addButton(radio);
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
      if (on) RadioSelected(radio);
    });
  }
  connect(mField, &SuperTextField::TextChanged, this, &WebSettingsPanel::UpdateTouched);
}

QString WebSettingsPanel::viewCORS() const {
  if (mDisabled->isChecked()) return QString();
  if (mAll->isChecked()) return QStringLiteral("*");
  return mField->mText();
}

void WebSettingsPanel::setViewCORS(const QString& value) {
  if (value.isEmpty()) {
    mDisabled->setChecked(true);
  } else if (value == u"*") {
    mAll->setChecked(true);
  } else {
    mOrigin->setChecked(true);
    mField->setEnabled(true);
    if (mField->mText() != value) SettingsPage::ShowStoredText(*mField, value, kOriginLength);
  }
  mField->setEnabled(mOrigin->isChecked());
}

void WebSettingsPanel::RadioSelected(QRadioButton* radio) {
  if (radio == mOrigin) {
    mField->setEnabled(true);
    mField->setFocus();
  } else {
    if (!mField->mText().isEmpty()) SettingsPage::ShowStoredText(*mField, QString(), kOriginLength);
    mField->setEnabled(false);
  }
  UpdateTouched();
}

bool WebSettingsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the field shows its value again: an empty origin is "Do Not Allow", "*" "Allow All".
  if (watched == mField && event->type() == QEvent::FocusOut && mOrigin->isChecked()) setViewCORS(viewCORS());
  return VSEditorPanel::eventFilter(watched, event);
}

void WebSettingsPanel::UpdateTouched() { SettingsPage::SetContainerTouched(*this, viewCORS() != mOriginalCORS); }

void WebSettingsPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  mOriginalCORS = tree->GetStringValue(kCORSKey, QString());
  setViewCORS(mOriginalCORS);
  UpdateTouched();
}

void WebSettingsPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (tree) tree->SetStringValue(kCORSKey, viewCORS(), false);
}

bool WebSettingsPanel::TakeCopiedAsOriginals() {
  mOriginalCORS = viewCORS();
  return true;
}

void WebSettingsPanel::DoRevert() { setViewCORS(mOriginalCORS); }
