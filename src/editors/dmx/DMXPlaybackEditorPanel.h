#pragma once
// One playback of the DMX section: its name, mode, enabled and stopped states, cue stack and LTP
// setting, each showing the value the controller reports live (while the edited show is the
// controller's active show) and otherwise the default stored in "/show.cfg". Edits change the
// stored defaults; a sync button copies a differing live value into its default; the section's
// Apply also sends the playback one command line that sets the running playback to what the page
// shows, only while the edited show is the active one.
#include <QPointer>
#include <memory>

#include "base/UIValue.h"
#include "controller/WebSocketObserver.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/VSEditorPanel.h"

class EditorWindow;
class QLabel;
class SuperCheckbox;
class SuperPopupMenu;
class SuperSpriteButton;
class SuperTextField;
class VSConfigEditorPanel;
class Vestro;

class DMXPlaybackEditorPanel : public VSEditorPanel,
                               public ApplyRevertDelegate,
                               public WebSocketObserver,
                               public UIValueOwner {
  Q_OBJECT
 public:
  explicit DMXPlaybackEditorPanel(QWidget* parent = nullptr);
  ~DMXPlaybackEditorPanel() override;

  // The playback's number from 1 and the prefix of its keys, from the data value (its index).
  qint64 playbackNumber() const { return data.toLongLong() + 1; }
  QString propertyPath() const;

  void ActivatePanel(bool activate) override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override;
  void DoRevert() override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  bool livePropertiesValid() const { return mLivePropertiesValid; }
  bool offline() const { return mOffline; }
  // The line the last Apply sent; empty when it sent none.
  QString lastCommand() const { return mLastCommand; }

  QLabel* TitleLabel() const { return mTitleLabel; }
  SuperTextField* NameField() const { return mNameField; }
  SuperPopupMenu* ModePopup() const { return mModePopup; }
  SuperCheckbox* EnabledCheckbox() const { return mEnabledCheckbox; }
  SuperCheckbox* StoppedCheckbox() const { return mStoppedCheckbox; }
  SuperPopupMenu* StackPopup() const { return mStackPopup; }
  SuperCheckbox* LTPDisableCheckbox() const { return mLTPDisableCheckbox; }
  SuperSpriteButton* NameSyncButton() const { return mSync[kName]; }
  SuperSpriteButton* ModeSyncButton() const { return mSync[kMode]; }
  SuperSpriteButton* EnabledSyncButton() const { return mSync[kEnabled]; }
  SuperSpriteButton* StoppedSyncButton() const { return mSync[kStopped]; }
  SuperSpriteButton* StackSyncButton() const { return mSync[kStack]; }
  SuperSpriteButton* LTPDisableSyncButton() const { return mSync[kLTP]; }

 protected:
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;

 private:
  // The six properties, in the order they are shown and refreshed.
  enum Property { kName, kMode, kEnabled, kStopped, kStack, kLTP, kPropertyCount };

  void CreateControls();
  void Unsubscribe();
  // The show editor window of the section the page is shown in.
  EditorWindow* showWindow() const;
  UIValue& Value(Property property) const { return *mValues[property]; }
  // The value a control holds now, as its property keeps it.
  QVariant ControlValue(Property property) const;
  // Writes a value of the property into the stored defaults.
  void StoreDefault(Property property, const QVariant& value);
  void UserEdited(Property property);
  void SyncPressed(Property property);
  void ShowValue(Property property, const QVariant& value);
  void UpdateLiveProperties();
  void EnableLiveControls(bool enabled);
  void SelectStackByName(const QString& name);
  QString ChosenStack() const;

  std::unique_ptr<UIValue> mValues[kPropertyCount];
  QPointer<VSConfigEditorPanel> mConfigPanel;
  bool mLivePropertiesValid = false;
  bool mOffline = false;
  // The device the page is subscribed to for its playback's records.
  QPointer<Vestro> mSubscribedTo;
  QString mLastCommand;

  QLabel* mTitleLabel = nullptr;
  SuperTextField* mNameField = nullptr;
  SuperPopupMenu* mModePopup = nullptr;
  SuperCheckbox* mEnabledCheckbox = nullptr;
  SuperCheckbox* mStoppedCheckbox = nullptr;
  SuperPopupMenu* mStackPopup = nullptr;
  SuperCheckbox* mLTPDisableCheckbox = nullptr;
  SuperSpriteButton* mSync[kPropertyCount] = {};
};
