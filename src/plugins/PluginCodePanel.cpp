#include "PluginCodePanel.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "PluginResource.h"
#include "PluginTabPanels.h"

PluginCodePanel::PluginCodePanel(QWidget* parent) : VSEditorPanel(parent), mCode(new QPlainTextEdit(this)) {
  mCode->setTabChangesFocus(true);
  mCode->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mCode->setAccessibleName(QStringLiteral("Plugin code"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mCode);
  // Only typing reaches the host: the panel fills the area with its signals blocked.
  connect(mCode, &QPlainTextEdit::textChanged, this, [this] { emit ValueChanged(QString(), mCode->toPlainText()); });
  // A monospaced face at 12 points whatever the form's font; where Bitstream Vera Sans Mono is
  // missing the desktop's fixed font stands in.
  QFont font(QStringLiteral("Bitstream Vera Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(12);
  mCode->setFont(font);
}

void PluginCodePanel::CopyToFields(const QVariant& data, bool flag) {
  const std::shared_ptr<PluginResource> plugin = PluginOf(data);
  if (!flag) mPlugin = plugin;
  if (plugin)
    Populate();
  else
    ClearFields();
}

void PluginCodePanel::Populate() {
  if (!mPlugin || !mPlugin->valid) {
    ClearFields();
    return;
  }
  {
    const QSignalBlocker quiet(mCode);
    mCode->setPlainText(mPlugin->code);
  }
  mCode->setEnabled(true);
}

void PluginCodePanel::ClearFields() {
  {
    const QSignalBlocker quiet(mCode);
    mCode->clear();
  }
  mCode->setEnabled(false);
}
