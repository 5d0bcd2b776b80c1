#pragma once
// The script of a plugin ("plugin.js") in one monospaced text area. The panel keeps nothing: it
// reports the whole text after every edit with ValueChanged, and its host stores it in the plugin.
// With no plugin, or one not loaded yet, the area is empty and disabled.
#include <memory>

#include "panels/VSEditorPanel.h"

class PluginResource;
class QPlainTextEdit;

class PluginCodePanel : public VSEditorPanel {
  Q_OBJECT

 public:
  explicit PluginCodePanel(QWidget* parent = nullptr);
  // data: a std::shared_ptr<PluginResource> or nothing; with flag true the plugin held stays and
  // is shown again.
  void CopyToFields(const QVariant& data, bool flag) override;
  void ClearFields() override;

  const std::shared_ptr<PluginResource>& plugin() const { return mPlugin; }
  QPlainTextEdit* CodeField() const { return mCode; }

 signals:
  // instance: always empty (the code belongs to the plugin, not to one of its instances).
  void ValueChanged(const QString& instance, const QString& text);

 private:
  void Populate();

  std::shared_ptr<PluginResource> mPlugin;
  QPlainTextEdit* mCode;
};
