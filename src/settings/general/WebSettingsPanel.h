#pragma once
// The "Web" page of the general settings: the cross-origin policy of the controller's web server
// ("web,corsOrigin"): not allowed (empty), every origin ("*"), or the one origin typed.
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class QRadioButton;
class SuperTextField;

class WebSettingsPanel : public VSEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  explicit WebSettingsPanel(QWidget* parent = nullptr);

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  bool TakeCopiedAsOriginals() override;
  void DoRevert() override;

  // The value the controls show, and showing one.
  QString viewCORS() const;
  void setViewCORS(const QString& value);

  QRadioButton* CORSDisabledRadio() const { return mDisabled; }
  QRadioButton* CORSAllRadio() const { return mAll; }
  QRadioButton* CORSOriginRadio() const { return mOrigin; }
  SuperTextField* CORSOriginField() const { return mField; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RadioSelected(QRadioButton* radio);
  void UpdateTouched();

  QString mOriginalCORS;
  QRadioButton* mDisabled = nullptr;
  QRadioButton* mAll = nullptr;
  QRadioButton* mOrigin = nullptr;
  SuperTextField* mField = nullptr;
};
