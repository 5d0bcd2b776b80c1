#pragma once
// The "Talvic" and "JavaScript" pages of the general settings: one of the controller's two
// command consoles ("talvic" or "javaScript" group of "/show.cfg"). Both set the console server
// (mode, who may connect, port, login banner, password and prompt); the Talvic console also its
// inbound UDP messages and the playback its command line acts on by default, which Apply switches
// the controller to at once ("PSETn", "PSETL") while the controller still uses the old default.
// A page only looked at stores nothing, and storing writes only the keys the user changed: a
// stored value the page cannot show as it is (a port of six digits, an address not in normal
// form) is shown whole and kept as written until the user changes it.
#include <QList>
#include <QString>

#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class QEvent;
class QGridLayout;
class QLabel;
class QWidget;
class SuperPopupMenu;
class SuperTextField;

class ConsoleSettingsPanel : public VSEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  enum MODE : qint64 { kTalvic = 0, kJavaScript = 1 };
  // The fixed port inbound UDP messages arrive on.
  static constexpr int kUDPPort = 52737;

  explicit ConsoleSettingsPanel(MODE mode, QWidget* parent = nullptr);

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override;
  void DoRevert() override;
  bool TakeCopiedAsOriginals() override;

  MODE mode() const { return mMode; }
  // "talvic" or "javaScript".
  const QString& domain() const { return mDomain; }

  // The values the controls show, and showing one (which also sets the controls depending on it).
  qint64 currentProtocol() const;
  void setCurrentProtocol(qint64 value);
  QString currentIP() const;
  void setCurrentIP(const QString& value);
  qint64 currentPort() const;
  void setCurrentPort(qint64 value);
  QString currentBanner() const;
  void setCurrentBanner(const QString& value);
  QString currentPassword() const;
  void setCurrentPassword(const QString& value);
  QString currentPrompt() const;
  void setCurrentPrompt(const QString& value);
  qint64 currentUDP() const;
  void setCurrentUDP(qint64 value);
  QString currentUDPIP() const;
  void setCurrentUDPIP(const QString& value);
  // A playback from 1, or -1 for Live.
  qint64 currentDefaultPlayback() const;
  void setCurrentDefaultPlayback(qint64 value);

  QWidget* BehaviorGroup() const { return mBehaviorGroup; }
  QWidget* UDPGroup() const { return mUDPGroup; }
  SuperPopupMenu* DefaultPlaybackPopup() const { return mDefaultPlayback; }
  SuperPopupMenu* ServerModePopup() const { return mServerMode; }
  SuperPopupMenu* ServerFirewallPopup() const { return mServer.menu; }
  SuperTextField* ServerIPField() const { return mServer.field; }
  SuperTextField* ServerPortField() const { return mServerPort; }
  SuperTextField* ServerBannerField() const { return mServerBanner; }
  SuperTextField* ServerPasswordField() const { return mServerPassword; }
  SuperTextField* ServerPromptField() const { return mServerPrompt; }
  SuperPopupMenu* UDPModePopup() const { return mUDPMode; }
  SuperPopupMenu* UDPFirewallPopup() const { return mUDP.menu; }
  SuperTextField* UDPIPField() const { return mUDP.field; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // One firewall menu with its address row.
  struct Firewall {
    SuperPopupMenu* menu = nullptr;
    QLabel* label = nullptr;
    SuperTextField* field = nullptr;
  };
  // The page's keys, each compared with the value read or last stored.
  enum class Key { Banner, IP, Password, Port, Prompt, Protocol, UDP, UDPIP, DefaultPlayback };
  // `stored`: the value read, which an address the user has not edited keeps.
  static QString FirewallValue(const Firewall& firewall, const QString& stored);
  static void ShowFirewallValue(const Firewall& firewall, const QString& value);
  QList<Key> ChangedKeys() const;
  void AlignCaptions();
  void UpdateTouched();
  // Switches the controller's command line to the new default when it still uses the old one.
  void SwitchDefaultPlayback();

  MODE mMode;
  QString mDomain;
  // The playbacks the default playback menu lists.
  qint64 mPlaybacks = 1;

  qint64 mOriginalProtocol = 0;
  QString mOriginalIP;
  qint64 mOriginalPort = 0;
  QString mOriginalBanner;
  QString mOriginalPassword;
  QString mOriginalPrompt;
  qint64 mOriginalUDP = 0;
  QString mOriginalUDPIP;
  qint64 mOriginalDefaultPlayback = -1;

  QWidget* mBehaviorGroup = nullptr;
  QWidget* mUDPGroup = nullptr;
  SuperPopupMenu* mDefaultPlayback = nullptr;
  SuperPopupMenu* mServerMode = nullptr;
  Firewall mServer;
  SuperTextField* mServerPort = nullptr;
  SuperTextField* mServerBanner = nullptr;
  SuperTextField* mServerPassword = nullptr;
  SuperTextField* mServerPrompt = nullptr;
  SuperPopupMenu* mUDPMode = nullptr;
  Firewall mUDP;
  // The captions beside their controls, and the grids whose caption columns line up.
  QList<QLabel*> mCaptions;
  QList<QGridLayout*> mGrids;
};
