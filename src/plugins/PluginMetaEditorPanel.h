#pragma once
// The metadata editor of a plugin, shown by the Plugins page in place of its tabs when a developer
// edits a plugin's "meta.json": version, date, author, e-mail, web site, brief, description, and
// whether it is an extension or a service with a class name; its icon and the names of its
// settings are shown, not edited. Every keystroke goes straight into the plugin in memory and is
// reported with MetaTouched; the page stores or reverts the plugin.
#include <memory>

#include "panels/VSEditorPanel.h"

class PluginResource;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;

// The form itself. With no plugin, or one not loaded yet, its fields are empty and disabled, so
// nothing typed can reach a missing plugin.
class PluginMetaEditorContainer : public QWidget {
  Q_OBJECT

 public:
  explicit PluginMetaEditorContainer(QWidget* parent = nullptr);

  const std::shared_ptr<PluginResource>& plugin() const { return mPlugin; }
  // Takes the plugin and fills the form from it (or clears it).
  void setPlugin(const std::shared_ptr<PluginResource>& plugin);
  // Empties and disables the fields and unselects the type; the settings list stays.
  void ClearFields();

  QLineEdit* VersionField() const { return mVersion; }
  QLineEdit* DateField() const { return mDate; }
  QLineEdit* AuthorField() const { return mAuthor; }
  QLineEdit* EmailField() const { return mEmail; }
  QLineEdit* WebSiteField() const { return mWeb; }
  QLineEdit* BriefField() const { return mBrief; }
  QPlainTextEdit* DescriptionField() const { return mDescription; }
  QLabel* IconWell() const { return mIcon; }
  QRadioButton* ExtensionRadio() const { return mExtension; }
  QRadioButton* ServiceRadio() const { return mService; }
  QLineEdit* ClassNameField() const { return mClassName; }
  QTreeWidget* SettingsList() const { return mSettings; }
  QToolButton* SettingAddButton() const { return mSettingAdd; }
  QToolButton* SettingDeleteButton() const { return mSettingDelete; }

 signals:
  // Whether the plugin now differs from what was loaded or last stored.
  void Touched(bool touched);

 private:
  void Populate();
  void SetType(bool service);
  void CheckTouched();

  std::shared_ptr<PluginResource> mPlugin;
  QLineEdit* mVersion;
  QLineEdit* mDate;
  QLineEdit* mAuthor;
  QLineEdit* mEmail;
  QLineEdit* mWeb;
  QLineEdit* mBrief;
  QPlainTextEdit* mDescription;
  QLabel* mIcon;
  QRadioButton* mExtension;
  QRadioButton* mService;
  QLineEdit* mClassName;
  QTreeWidget* mSettings;
  QToolButton* mSettingAdd;
  QToolButton* mSettingDelete;
};

class PluginMetaEditorPanel : public VSEditorPanel {
  Q_OBJECT

 public:
  explicit PluginMetaEditorPanel(QWidget* parent = nullptr);

  // data: a std::shared_ptr<PluginResource> or nothing; with flag true the plugin held stays
  // and the form is filled from it again.
  void CopyToFields(const QVariant& data, bool flag) override;
  void ClearFields() override;

  const std::shared_ptr<PluginResource>& plugin() const { return mPlugin; }
  PluginMetaEditorContainer* Form() const { return mForm; }

 signals:
  void MetaTouched(bool touched);

 private:
  std::shared_ptr<PluginResource> mPlugin;
  QScrollArea* mScrollView;
  PluginMetaEditorContainer* mForm;
};
