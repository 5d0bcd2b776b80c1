#pragma once
// The Instances tab of a service plugin: its instances listed by name, added with the settings'
// defaults (up to PluginInstances::kMostInstances; none while the instance file could not be
// read, which the tab then says in place of the list), renamed in place (a name of letters, digits and "_",
// unique within the plugin) and deleted; below, the property form of the selected instance.
// Every change goes into the plugin's instances in memory and is reported with PluginTouched;
// the page stores it.
#include <QString>
#include <memory>

#include "PluginListWidget.h"
#include "panels/VSEditorPanel.h"

class PluginResource;
class QFormLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QWidget;

// The form of one instance, built from the plugin's "settings": bold section headings, and a
// field per "number", "ip" and "text" setting; other kinds are skipped. A form with no field
// says in words why (no instance chosen, or nothing of those kinds to set).
class PluginPropertyPanel : public VSEditorPanel {
  Q_OBJECT

 public:
  explicit PluginPropertyPanel(QWidget* parent = nullptr);
  // Shows the instance's values, or an empty form when the plugin has no such instance.
  void Show(const std::shared_ptr<PluginResource>& plugin, const QString& instance);
  void ClearFields() override;
  QFormLayout* Form() const { return mForm; }

 signals:
  // value: text, or a 64-bit integer for a number field without a decimal point.
  void ValueChanged(const QString& key, const QString& type, const QVariant& value);

 private:
  void SayWhyEmpty(const QString& words);

  QFormLayout* mForm;
};

class PluginSettingsPanel : public VSEditorPanel {
  Q_OBJECT

 public:
  explicit PluginSettingsPanel(QWidget* parent = nullptr);
  // data: a std::shared_ptr<PluginResource> or nothing.
  void CopyToFields(const QVariant& data, bool flag) override;
  void ClearFields() override;

  void DoInstanceAdd();
  // Refused, with the row put back, for an empty name or one another instance has.
  void ChangeInstanceName(const QString& oldName, const QString& newName);
  // A leave took the open name cell and the list refused `typed` (empty, or another instance's).
  void TellCellRefused(const QString& typed) override;
  void DoInstanceDelete(const QString& name);
  void DisplayInstance(const QString& name);

  PluginListWidget* InstanceList() const { return mList; }
  QToolButton* AddButton() const { return mAdd; }
  QToolButton* DeleteButton() const { return mDelete; }
  // Why the instance file could not be read; hidden while it was.
  QLabel* UnreadNote() const { return mUnreadNote; }
  PluginPropertyPanel* PropertyPanel() const { return mProperties; }
  const QString& currentInstance() const { return mCurrentInstance; }

 signals:
  void PluginTouched(bool touched);
  // An instance's name cell has closed, what it held taken or dropped.
  void InstanceCellClosed();

 private:
  void BuildInstanceList();
  void ReportTouched();

  std::shared_ptr<PluginResource> mPlugin;
  QString mCurrentInstance;
  PluginListWidget* mList;
  QToolButton* mAdd;
  QToolButton* mDelete;
  // The + and − buttons under the list.
  QWidget* mStrip;
  QLabel* mUnreadNote;
  PluginPropertyPanel* mProperties;
};
