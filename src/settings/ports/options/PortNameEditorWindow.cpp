#include "PortNameEditorWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "LibConfig.h"
#include "base/SuperTextField.h"

PortNameEditorWindow::PortNameEditorWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                           const QString& path, Vestro* vestro, SuperDelegate* delegate)
    : PortPopover(anchor, std::move(config), path, vestro, delegate) {
  setObjectName(QStringLiteral("PortNameEditorWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  mNameField = new SuperTextField(this);
  mNameField->setObjectName(QStringLiteral("NameField"));
  mNameField->setMinimumWidth(136);
  layout->addWidget(mNameField);
  connect(mNameField, &SuperTextField::TextChanged, this, [this] { NameField_TextChanged(); });
  mNameField->installEventFilter(this);
  SetDesignSize(QSize(160, 46));
}

QString PortNameEditorWindow::UnlabelledText(qint64 index) {
  // Letters as far as one character goes; beyond that the port's number.
  const qint64 code = 65 + index;
  if (code >= 65 && code < 0xD800) return QStringLiteral("Port ") + QChar(char16_t(code));
  return QStringLiteral("Port %1").arg(index + 1);
}

void PortNameEditorWindow::Opening() {
  PopulateUIFromConfig();
  mNameField->selectAll();
  mNameField->setFocus(Qt::PopupFocusReason);
  PortPopover::Opening();
}

void PortNameEditorWindow::PopulateUIFromConfig() {
  mNameField->setMText(config().GetStringValue(Key(QStringLiteral("name")), QString()));
  mNameField->setPlaceholderText(UnlabelledText(path().section(QLatin1Char(','), 2, 2).toLongLong()));
  Notify(QStringLiteral("DATA_CHANGED"));
}

void PortNameEditorWindow::NameField_TextChanged() {
  // An emptied field removes the label; the table then shows the port's letter.
  config().SetStringValue(Key(QStringLiteral("name")), mNameField->text(), true);
  PopulateUIFromConfig();
}

void PortNameEditorWindow::SetInitialFocus() {
  // The click went to the table: the keys go back to the editor's field.
  activateWindow();
  if (focusWidget() != mNameField) mNameField->setFocus(Qt::OtherFocusReason);
}

bool PortNameEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mNameField && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // What was typed stays: closing undoes nothing.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      Close();
      return true;
    }
  }
  return PortPopover::eventFilter(watched, event);
}
